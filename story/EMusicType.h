#pragma once
// The music kinds a book plays; a story snapshot keeps the one playing.
enum class EMusicType : int { Silence = 0, Adventure = 1, Romantic = 2, Drama = 3, Battle = 4, Fear = 5 };
