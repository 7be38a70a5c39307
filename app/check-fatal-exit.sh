#!/usr/bin/env bash
# Runs the game headless against a backend stand-in that serves no catalogue: the start-up
# stops on its fatal error pop-up, and the run must end with the fatal error's exit status
# (3), not 0.   check-fatal-exit.sh GAME BACKEND WORKDIR
set -euo pipefail
game="$1" backend="$2" work="$3"
rm -rf "$work"
mkdir -p "$work/content" "$work/chat"
"$backend" --content "$work/content" --port 0 --port-file "$work/port" --saves "$work/cloud.db" \
  --chat-content "$work/chat" --chat-port 0 --chat-work "$work/chat-work" --quiet &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
port="$(tr -d '[:space:]' < "$work/port")"
set +e
SDL_VIDEODRIVER=offscreen "$game" --headless --accept-terms --frames 1500 --fixed-dt 0.0333 \
  --data-dir "$work/data" --backend "http://127.0.0.1:$port/" >"$work/game.log" 2>&1
status=$?
set -e
if [[ $status -ne 3 ]]; then
  echo "game exited with $status, expected 3 (a fatal error)"
  tail -20 "$work/game.log"
  exit 1
fi
grep -q "fatal error" "$work/game.log" || { echo "the fatal error was not logged"; exit 1; }
