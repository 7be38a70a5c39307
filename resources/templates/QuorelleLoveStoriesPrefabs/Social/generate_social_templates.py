#!/usr/bin/env python3
"""Writes the templates of the social windows (welcome, referral code, consent, tracking
permission, group, invite, reward, profile) and of the translation review as JSON next to
this script. The windows share one look: a dim over the screen, a dark panel with the gold
border, cream text, rose buttons. Needs only the Python standard library."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
S = "QuorelleLoveStoriesSprites/"
CREAM = [0.965, 0.906, 0.757, 1]
SECOND = [0.749, 0.702, 0.839, 1]
GOLD = [0.788, 0.647, 0.361, 1]
ROSE = [0.91, 0.345, 0.498, 1]
FONT = "DejaVuSans"
CENTER = 514


def sprite(path):
    return {"kind": "sprite", "path": S + path}


# The interface kit's sliced pictures.
KIT = {"social_panel": "Theme/panel", "social_button": "Theme/button_hearts", "social_button_quiet": "Theme/button",
       "social_field": "Theme/pill", "social_row": "Theme/panel_soft"}


def sliced(name):
    return sprite(KIT[name])


def node(name, components=(), children=(), rect=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if rect:
        n["rect"] = rect
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def layout(**fields):
    return {"type": "LayoutElement", "fields": fields}


def vertical(spacing=28, padding=None, align=1):
    f = {"spacing": spacing, "childAlignment": align, "controlChildWidth": True, "controlChildHeight": True,
         "forceExpandChildWidth": True, "forceExpandChildHeight": False}
    if padding:
        f["padding"] = padding
    return {"type": "VerticalLayoutGroup", "fields": f}


def horizontal(spacing=20, align=4, expand=False):
    return {"type": "HorizontalLayoutGroup", "fields": {
        "spacing": spacing, "childAlignment": align, "controlChildWidth": True, "controlChildHeight": True,
        "forceExpandChildWidth": expand, "forceExpandChildHeight": False}}


def text(name, size=38, color=CREAM, bold=False, align=CENTER, active=True, extra=(), content=""):
    f = {"font": FONT, "fontSize": size, "alignment": align, "color": color, "pointerTarget": False,
         "lineSpacing": 1.1}
    if bold:
        f["fontStyle"] = 1
    if content:
        f["text"] = content
    return node(name, [{"type": "RichText", "fields": f}] + list(extra), active=active)


def key_text(name, key, **kw):
    return text(name, extra=[{"type": "LocalizedText", "fields": {"key": key}}], **kw)


def button(name, path, quiet=False, height=120, active=True, calls=None, caption_key=None, width=None, wrap=False):
    """A button with its caption; `path` is the button's own path from the template root."""
    click = {"transition": 1, "targetGraphic": path + ":Image"}
    if calls:
        click["onClick"] = calls
    caption = [] if not caption_key else [{"type": "LocalizedText", "fields": {"key": caption_key}}]
    return node(name, [
        layout(preferredHeight=height, minWidth=220, **({"preferredWidth": width} if width else {"flexibleWidth": 1})),
        {"type": "Image", "fields": {"sprite": sliced("social_button_quiet" if quiet else "social_button"),
                                     "type": 1}},
        {"type": "Button", "fields": click},
        {"type": "Social_UIElement_Button", "fields": {"button": path + ":Button",
                                                        "buttonText": path + "/Caption:RichText"}},
    ], [node("Caption", [{"type": "RichText", "fields": {
        "font": FONT, "fontSize": 30 if wrap else 42 if not quiet else 38, "fontSizeMin": 22 if wrap else 26,
        "fontStyle": 0 if wrap else 1, "alignment": CENTER, "wrap": wrap, "color": CREAM, "pointerTarget": False}}]
        + caption,
        rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-28, 0]})], active=active)


def icon(name, path, size=64):
    return node(name, [layout(preferredWidth=size, preferredHeight=size),
                       {"type": "Image", "fields": {"sprite": sprite(path), "preserveAspect": True,
                                                    "pointerTarget": False}}])


def reward(name, path, tickets=False, active=True, size=48):
    """One amount with its currency's icon."""
    return node(name, [horizontal(12), {"type": "Social_UIElement_Reward",
                                        "fields": {"countText": path + "/Count:RichText"}}],
                [icon("Icon", "ticket_icon" if tickets else "heart_icon0", 60),
                 node("Count", [layout(minWidth=60), {"type": "RichText", "fields": {
                     "font": FONT, "fontSize": size, "fontStyle": 1, "alignment": 513, "wrap": False,
                     "text": "0", "color": CREAM, "pointerTarget": False}}])], active=active)


def spinner(name, active=False, size=96):
    return node(name, [layout(preferredWidth=size, preferredHeight=size),
                       {"type": "Image", "fields": {"sprite": sprite("Social/social_spinner"), "preserveAspect": True,
                                                    "pointerTarget": False}},
                       {"type": "Social_UIElement_LoadingImage"}], active=active)


def centered(name, children, spacing=20, active=True, height=None, expand=False):
    comps = [horizontal(spacing, expand=expand)]
    if height:
        comps.insert(0, layout(preferredHeight=height))
    return node(name, comps, children, active=active)


def photo(name, image_name, active=True, size=180):
    """A round photo with the gold ring; the picture is the default avatar until one loads."""
    return node(name, [layout(preferredHeight=size)], [
        node(image_name, [{"type": "Image", "fields": {"sprite": sprite("Social/social_avatar"),
                                                       "preserveAspect": True, "pointerTarget": False}}],
             rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [size - 24, size - 24]}),
        node("Ring", [{"type": "Image", "fields": {"sprite": sprite("Social/social_frame"), "preserveAspect": True,
                                                   "pointerTarget": False}}],
             rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [size, size]})], active=active)


def field(name, path, placeholder_key=None, placeholder_name="Placeholder", limit=16):
    ph = [] if not placeholder_key else [{"type": "LocalizedText", "fields": {"key": placeholder_key}}]
    return node(name, [
        layout(preferredHeight=110, flexibleWidth=1, minWidth=300),
        {"type": "Image", "fields": {"sprite": sliced("social_field"), "type": 1}},
        {"type": "InputField", "fields": {"textComponent": path + "/Text:RichText",
                                          "placeholder": path + "/" + placeholder_name + ":RichText",
                                          "characterLimit": limit}},
    ], [
        node(placeholder_name, [{"type": "RichText", "fields": {
            "font": FONT, "fontSize": 38, "alignment": 513, "wrap": False, "color": [0.42, 0.39, 0.5, 1],
            "pointerTarget": False}}] + ph,
            rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-56, 0]}),
        node("Text", [{"type": "RichText", "fields": {
            "font": FONT, "fontSize": 40, "fontStyle": 1, "alignment": 513, "wrap": False, "color": CREAM,
            "pointerTarget": False}}], rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-56, 0]}),
    ])


def close_button(calls, position):
    """The kit's round button with the cross, in the panel's top right corner."""
    return node("Close", [layout(ignoreLayout=True),
                          {"type": "Image", "fields": {"sprite": sprite("Theme/round_button")}},
                          {"type": "Button", "fields": {"onClick": calls}}],
                [node("Icon", [{"type": "Image", "fields": {"sprite": sprite("Theme/icon_close"),
                                                            "pointerTarget": False}}],
                      rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-52, -52]})],
                rect={"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": position,
                      "sizeDelta": [96, 96]})


def window(name, components, panel_children, width=920, extra_children=()):
    """A window over the whole area: the dim, then the centred panel sized to its content."""
    return node(name, list(components) + [
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.55], "pointerTarget": True}}],
        [node("Panel", [
            {"type": "Image", "fields": {"sprite": sliced("social_panel"), "type": 1, "pointerTarget": True}},
            vertical(30, {"left": 64, "right": 64, "top": 72, "bottom": 64}),
            {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
            panel_children, rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                  "sizeDelta": [width, 600]})] + list(extra_children), rect=STRETCH)


def unit_parts():
    return [{"type": "AudioSource"}, {"type": "OpacityGroup"}]


def welcome(name, with_policy):
    p = "/Panel"
    fields = {k: p + "/" + v for k, v in {
        "titleText": "Title:RichText", "codeTitleText": "CodeTitle:RichText",
        "loadingText": "Loading/LoadingText:RichText", "errorText": "Error:RichText", "infoText": "Info:RichText",
        "rewardTitleText": "RewardTitle:RichText", "inviteTitleText": "InviteTitle:RichText",
        "inviteNameText": "InviteName:RichText", "nextRewardTitleText": "NextRewardTitle:RichText",
        "nextRewardDiamondsText": "NextReward/Diamonds:RichText",
        "nextRewardTicketsText": "NextReward/Tickets:RichText", "inputField": "Entry/Field:InputField",
        "loadingImage": "Loading/Spinner:Social_UIElement_LoadingImage",
        "loadingImage2": "Registering:Social_UIElement_LoadingImage", "reward": "Reward:Social_UIElement_Reward",
        "userImage": "Photo/Picture:Image", "userImageGo": "Photo", "nextRewardGo": "NextReward",
        "inputFieldGo": "Entry", "submitButton": "Entry/Submit:Social_UIElement_Button",
        "continueButton": "Continue:Social_UIElement_Button"}.items()}
    if with_policy:
        fields["policyButton"] = p + "/Policy:Social_UIElement_Button"
        fields["privacyPolicyUrl"] = "https://example.org/privacy"
    children = [
        text("Title", 60, bold=True),
        spinner("Registering"),
        text("CodeTitle", 44, bold=True),
        centered("Entry", [field("Field", p + "/Entry/Field"), button("Submit", p + "/Entry/Submit", height=110, width=280)]),
        text("Info", 34, SECOND),
        centered("Loading", [spinner("Spinner", size=72), text("LoadingText", 36, SECOND, active=False)]),
        text("Error", 36, ROSE, active=False),
        text("RewardTitle", 44, GOLD, bold=True, active=False),
        centered("RewardRow", [reward("Reward", p + "/RewardRow/Reward", size=56, active=False)]),
        text("InviteTitle", 36, SECOND, active=False),
        photo("Photo", "Picture", active=False),
        text("InviteName", 44, bold=True, active=False),
        text("NextRewardTitle", 36, SECOND, active=False),
        centered("NextReward", [icon("HeartIcon", "heart_icon0"), text("Diamonds", 48, bold=True),
                                icon("TicketIcon", "ticket_icon"), text("Tickets", 48, bold=True)], active=False),
    ]
    # the reward element lives in a row of its own so that it stays centred
    fields["reward"] = p + "/RewardRow/Reward:Social_UIElement_Reward"
    if with_policy:
        # its caption is the consent text: a paragraph on a quiet plate
        children.append(button("Policy", p + "/Policy", quiet=True, height=190, wrap=True))
    children.append(button("Continue", p + "/Continue"))
    return window(name, [{"type": name, "fields": fields}], children)


def policy():
    p = "/Panel"
    fields = {"unitName": 0, "EntryMode": 0, "ExitMode": 0, "privacyPolicyUrl": "https://example.org/privacy",
              "useTermsUrl": "https://example.org/terms", "privacyPanel": p + "/PrivacyDocument",
              "useTermPanel": p + "/TermsDocument", "titleText": p + "/Title:RichText",
              "bodyText": p + "/Body:RichText", "urlPolicyText": p + "/Links/Policy/Caption:RichText",
              "urlTermsText": p + "/Links/Terms/Caption:RichText",
              "policyButton": p + "/Links/Policy:Social_UIElement_Button",
              "useTermsButton": p + "/Links/Terms:Social_UIElement_Button",
              "continueButton": p + "/Buttons/Continue:Social_UIElement_Button",
              "quitButton": p + "/Buttons/Quit:Social_UIElement_Button"}
    me = "/:Social_WelcomeUI_Policy"
    doc = lambda n, key: node(n, [vertical(12)], [
        key_text("Heading", key, size=38, color=GOLD, bold=True),
        key_text("Text", "social_weclome_ui_policy", size=32, color=SECOND)], active=False)
    return window("Social_WelcomeUI_Policy", [{"type": "Social_WelcomeUI_Policy", "fields": fields}] + unit_parts(), [
        text("Title", 60, bold=True),
        text("Body", 36, SECOND),
        node("Links", [vertical(16)], [button("Policy", p + "/Links/Policy", quiet=True, height=96,
                                              calls=[{"target": me, "method": "OnReadPrivacyPolicy"}]),
                                       button("Terms", p + "/Links/Terms", quiet=True, height=96,
                                              calls=[{"target": me, "method": "OnReadUseTerms"}])]),
        doc("PrivacyDocument", "social_weclome_ui_url_policy_text"),
        doc("TermsDocument", "social_weclome_ui_url_terms_text"),
        centered("Buttons", [button("Quit", p + "/Buttons/Quit", quiet=True),
                             button("Continue", p + "/Buttons/Continue")], spacing=28, expand=True),
    ])


def att():
    p = "/Panel"
    return window("Social_WelcomeUI_ATT_iOS", [{"type": "Social_WelcomeUI_ATT_iOS", "fields": {
        "unitName": 0, "EntryMode": 0, "ExitMode": 0, "titleText": p + "/Title:RichText",
        "attText": p + "/Text:RichText", "continueButton": p + "/Continue:Social_UIElement_Button"}}] + unit_parts(),
        [text("Title", 60, bold=True), text("Text", 36, SECOND), button("Continue", p + "/Continue")])


def group():
    p = "/Panel"
    return window("Social_GroupUI", [{"type": "Social_GroupUI", "fields": {
        "loadingImage": p + "/Spinner:Social_UIElement_LoadingImage",
        "reward": p + "/RewardRow/Reward:Social_UIElement_Reward",
        "joinButton": p + "/Buttons/Join:Social_UIElement_Button",
        "laterButton": p + "/Buttons/Later:Social_UIElement_Button",
        "middleButton": p + "/Middle:Social_UIElement_Button", "titleText": p + "/Title:RichText",
        "rewardText": p + "/RewardTitle:RichText", "mainText": p + "/Main:RichText", "errorText": p + "/Error:RichText",
        "loadingText": p + "/LoadingText:RichText"}}], [
        text("Title", 60, bold=True),
        text("Main", 38, SECOND),
        spinner("Spinner"),
        text("LoadingText", 36, SECOND, active=False),
        text("Error", 36, ROSE, active=False),
        text("RewardTitle", 44, GOLD, bold=True, active=False),
        centered("RewardRow", [reward("Reward", p + "/RewardRow/Reward", size=56)]),
        centered("Buttons", [button("Later", p + "/Buttons/Later", quiet=True), button("Join", p + "/Buttons/Join")],
                 spacing=28, expand=True),
        button("Middle", p + "/Middle", quiet=True, active=False),
    ])


def invite():
    p = "/Panel"
    rows = []
    for i in (1, 2, 3):
        rp = p + "/Rewards/Row%d" % i
        rows.append(node("Row%d" % i, [layout(preferredHeight=96), horizontal(16, 3)], [
            node("Text", [layout(flexibleWidth=1), {"type": "RichText", "fields": {
                "font": FONT, "fontSize": 34, "alignment": 513, "color": CREAM, "pointerTarget": False}}]),
            reward("Tickets", rp + "/Tickets", tickets=True, size=40),
            reward("Hearts", rp + "/Hearts", size=40)]))
    fields = {"titleText": p + "/Title:RichText", "codeTitleText": p + "/CodeTitle:RichText",
              "codeText": p + "/Code:RichText", "rewardInfo": "/RewardInfo:Social_InviteUI_RewardInfo",
              "copyButton": p + "/Buttons/Copy:Social_UIElement_Button",
              "shareButton": p + "/Buttons/Share:Social_UIElement_Button",
              "laterButton": p + "/Later:Social_UIElement_Button"}
    for i in (1, 2, 3):
        fields["mainText%d" % i] = p + "/Rewards/Row%d/Text:RichText" % i
        fields["reward%d_t" % i] = p + "/Rewards/Row%d/Tickets:Social_UIElement_Reward" % i
        fields["reward%d_d" % i] = p + "/Rewards/Row%d/Hearts:Social_UIElement_Reward" % i
    info = window("RewardInfo", [{"type": "Social_InviteUI_RewardInfo", "fields": {
        "titleTiex": "/Panel/Title:RichText", "mainTiex": "/Panel/Text:RichText",
        "continueButton": "/Panel/Continue:Social_UIElement_Button"}}],
        [text("Title", 60, bold=True), text("Text", 38, SECOND), button("Continue", "/Panel/Continue")])
    # paths inside the panel's template are from the invite window's root
    info = json.loads(json.dumps(info).replace('"/Panel/', '"/RewardInfo/Panel/'))
    info["active"] = False
    return window("Social_InviteUI", [{"type": "Social_InviteUI", "fields": fields}], [
        text("Title", 60, bold=True),
        node("Rewards", [vertical(8)], rows),
        text("CodeTitle", 38, SECOND),
        text("Code", 64, GOLD, bold=True),
        centered("Buttons", [button("Copy", p + "/Buttons/Copy", quiet=True),
                             button("Share", p + "/Buttons/Share")], spacing=28, expand=True),
        button("Later", p + "/Later", quiet=True),
    ], extra_children=[info])


def reward_window():
    p = "/Panel"
    fields = {"image": p + "/Photo/Picture:Image", "imageGO": p + "/Photo", "titleText": p + "/Title:RichText",
              "rewardTitleText": p + "/RewardGO/Title:RichText",
              "reward_T": p + "/RewardGO/Row/Tickets:Social_UIElement_Reward",
              "reward_D": p + "/RewardGO/Row/Hearts:Social_UIElement_Reward",
              "reward_T2": p + "/CompGO/Tickets:Social_UIElement_Reward",
              "reward_D2": p + "/CompGO/Hearts:Social_UIElement_Reward",
              "takeButtonText": p + "/Take/Caption:RichText", "RewardGO": p + "/RewardGO", "CompGO": p + "/CompGO",
              "takeButton": p + "/Take:Button"}
    for i in range(1, 6):
        fields["mainTextPart%d" % i] = p + "/Part%d:RichText" % i
    take = button("Take", p + "/Take")
    take["components"] = [c for c in take["components"] if c["type"] != "Social_UIElement_Button"]
    return window("Social_RewardUI", [{"type": "Social_RewardUI", "fields": fields}], [
        text("Title", 60, bold=True),
        photo("Photo", "Picture"),
        text("Part1", 40, bold=True),
        text("Part2", 36, SECOND),
        text("Part3", 36, SECOND),
        text("Part4", 40, bold=True, active=False),
        text("Part5", 36, SECOND, active=False),
        node("RewardGO", [vertical(12)], [
            text("Title", 44, GOLD, bold=True),
            centered("Row", [reward("Tickets", p + "/RewardGO/Row/Tickets", tickets=True, size=56),
                             reward("Hearts", p + "/RewardGO/Row/Hearts", size=56)], spacing=48)]),
        centered("CompGO", [reward("Tickets", p + "/CompGO/Tickets", tickets=True, size=56),
                            reward("Hearts", p + "/CompGO/Hearts", size=56)], spacing=48, active=False),
        take,
    ])


def section(name, children, active=True):
    return node(name, [{"type": "Image", "fields": {"sprite": sliced("social_row"), "type": 1,
                                                    "pointerTarget": False}},
                       vertical(18, {"left": 36, "right": 36, "top": 28, "bottom": 28})], children, active=active)


def spacer(name, height, active=True):
    return node(name, [layout(preferredHeight=height)], active=active)


def profile():
    b = "/Panel/Body"
    f = lambda rel: b + "/" + rel
    fields = {
        "vipImageSpacer": f("VipImageSpacer"), "defaultImageSpacer": f("DefaultImageSpacer"),
        "textSpacer": f("TextSpacer"), "tapeSpacer": f("TapeSpacer"), "vipAndVkSpacer": f("VipAndVkSpacer"),
        "referralSpacer": f("ReferralSpacer"), "inviteSpacer": f("InviteSpacer"),
        "titleText": "/Panel/Header/Title:RichText", "nameText": f("Name:RichText"), "idText": f("Id:RichText"),
        "infoText": f("Info:RichText"), "vipTitleText": f("VipAndVk/Vip/Title:RichText"),
        "vkTitleText": f("VipAndVk/Vk/Title:RichText"), "referralTitleText": f("RefCode/Title:RichText"),
        "referralCodeText": f("RefCode/Code:RichText"), "inviteTitleText": f("Invite/Title:RichText"),
        "placeholderCodeText": f("Invite/Entry/Field/Placeholder:RichText"), "errorText": f("Invite/Error:RichText"),
        "tableTitle": f("Table/Title:RichText"), "vipImageGO": f("VipPhoto"), "defaultImageGO": f("DefaultPhoto"),
        "vipTape": f("VipTape"), "vipAndVkGO": f("VipAndVk"), "vipGO": f("VipAndVk/Vip"), "vkGO": f("VipAndVk/Vk"),
        "loadingImage": f("Invite/Spinner"), "refCodeGO": f("RefCode"), "inviteGO": f("Invite"),
        "vipButton": f("VipAndVk/Vip/Activate:Social_UIElement_Button"),
        "vkGroupButton": f("VipAndVk/Vk/Join:Social_UIElement_Button"),
        "copyButton": f("RefCode/Buttons/Copy:Social_UIElement_Button"),
        "shareButton": f("RefCode/Buttons/Share:Social_UIElement_Button"),
        "codeButton": f("Invite/Entry/Submit:Social_UIElement_Button"),
        "updateButton": f("Table/Update:Social_UIElement_Button"),
        "vipImage": f("VipPhoto/Picture:Image"), "defaultImage": f("DefaultPhoto/Picture:Image"),
        "inputField": f("Invite/Entry/Field:InputField"), "table": f("Table:Social_ProfileUI_Table"),
        "profileReward": "/Panel/ProfileReward:Social_ProfileReward"}
    tp = f("Table")
    row = node("RowTemplate", [
        layout(preferredHeight=120), horizontal(20, 3),
        {"type": "Social_UIElement_TableRow", "fields": {
            "image": tp + "/Rows/RowTemplate/Photo:Image", "nameText": tp + "/Rows/RowTemplate/Name:RichText",
            "storieCheck": tp + "/Rows/RowTemplate/Story", "payCheck": tp + "/Rows/RowTemplate/Purchase",
            "defoultImage": sprite("Social/social_avatar")}}], [
        node("Photo", [layout(preferredWidth=100, preferredHeight=100),
                       {"type": "Image", "fields": {"sprite": sprite("Social/social_avatar"), "preserveAspect": True,
                                                    "pointerTarget": False}}]),
        node("Name", [layout(flexibleWidth=1), {"type": "RichText", "fields": {
            "font": FONT, "fontSize": 36, "alignment": 513, "wrap": False, "overflow": 1, "color": CREAM,
            "pointerTarget": False}}]),
        node("Story", [horizontal(8)], [icon("Tick", "Rewards/check_mark", 48),
                                        key_text("Label", "profile_row_story", size=28, color=SECOND)]),
        node("Purchase", [horizontal(8)], [icon("Tick", "Rewards/check_mark", 48),
                                           key_text("Label", "profile_row_purchase", size=28, color=SECOND)]),
    ], active=False)
    me = "/:Social_ProfileUI"
    header = node("Header", [vertical(0, {"left": 140, "right": 140, "top": 56, "bottom": 24}),
                             {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
                  [text("Title", 60, bold=True)],
                  rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 140]})
    close = close_button([{"target": me, "method": "Close"}], [-40, -44])
    photo_group = lambda n, vip: node(n, [layout(preferredHeight=220)], [
        node("Picture", [{"type": "Image", "fields": {"sprite": sprite("Social/social_avatar"), "preserveAspect": True,
                                                      "pointerTarget": False}}],
             rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [188, 188]}),
        node("Ring", [{"type": "Image", "fields": {"sprite": sprite("Social/social_frame"), "preserveAspect": True,
                                                   "color": [1, 0.86, 0.5, 1] if vip else [1, 1, 1, 1],
                                                   "pointerTarget": False}}],
             rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [220, 220]})], active=not vip)
    body = node("Body", [vertical(22, {"left": 48, "right": 48, "top": 8, "bottom": 48})], [
        spacer("VipImageSpacer", 8, False), photo_group("VipPhoto", True),
        spacer("DefaultImageSpacer", 8), photo_group("DefaultPhoto", False),
        spacer("TapeSpacer", 4, False),
        node("VipTape", [layout(preferredHeight=64)], [
            node("Ribbon", [{"type": "Image", "fields": {"sprite": sprite("Social/social_ribbon"),
                                                         "pointerTarget": False}}],
                 rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [260, 64]}),
            node("Label", [{"type": "RichText", "fields": {"font": FONT, "fontSize": 36, "fontStyle": 1,
                                                           "alignment": CENTER, "text": "VIP", "color": [0.16, 0.13, 0.22, 1],
                                                           "pointerTarget": False}}], rect=STRETCH)], active=False),
        text("Name", 52, bold=True), text("Id", 32, SECOND), spacer("TextSpacer", 4), text("Info", 36, SECOND),
        spacer("VipAndVkSpacer", 8),
        node("VipAndVk", [vertical(22)], [
            section("Vip", [text("Title", 38), button("Activate", f("VipAndVk/Vip/Activate"))]),
            section("Vk", [text("Title", 38), button("Join", f("VipAndVk/Vk/Join"))], active=False)]),
        spacer("ReferralSpacer", 8, False),
        section("RefCode", [text("Title", 38), text("Code", 56, GOLD, bold=True),
                            centered("Buttons", [button("Copy", f("RefCode/Buttons/Copy"), quiet=True),
                                                 button("Share", f("RefCode/Buttons/Share"))], spacing=28, expand=True)],
                active=False),
        spacer("InviteSpacer", 8, False),
        section("Invite", [text("Title", 38),
                           centered("Entry", [field("Field", f("Invite/Entry/Field")),
                                              button("Submit", f("Invite/Entry/Submit"), height=110, width=280)]),
                           spinner("Spinner", size=72), text("Error", 34, ROSE, active=False)], active=False),
        node("Table", [vertical(16), {"type": "Social_ProfileUI_Table", "fields": {
            "rowPrefab": tp + "/Rows/RowTemplate:Social_UIElement_TableRow", "rowContainer": tp + "/Rows"}}], [
            text("Title", 44, GOLD, bold=True),
            node("Rows", [vertical(12)], [row]),
            button("Update", tp + "/Update", quiet=True, height=100)], active=False),
    ], rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]})
    reward_panel = node("ProfileReward", [{"type": "Social_ProfileReward", "fields": {
        "titleText": "/Panel/ProfileReward/Title:RichText", "inviteTitle": "/Panel/ProfileReward/Invite:RichText",
        "nameText": "/Panel/ProfileReward/Name:RichText",
        "takeButton": "/Panel/ProfileReward/Take:Social_UIElement_Button",
        "userImage": "/Panel/ProfileReward/Photo/Picture:Image",
        "rewardD": "/Panel/ProfileReward/Row/Hearts:Social_UIElement_Reward",
        "rewardT": "/Panel/ProfileReward/Row/Tickets:Social_UIElement_Reward"}},
        {"type": "Image", "fields": {"sprite": sliced("social_panel"), "type": 1}},
        vertical(24, {"left": 48, "right": 48, "top": 48, "bottom": 48})], [
        text("Title", 48, GOLD, bold=True), text("Invite", 36, SECOND), photo("Photo", "Picture"),
        text("Name", 44, bold=True),
        centered("Row", [reward("Hearts", "/Panel/ProfileReward/Row/Hearts"),
                         reward("Tickets", "/Panel/ProfileReward/Row/Tickets", tickets=True)], spacing=40),
        button("Take", "/Panel/ProfileReward/Take")],
        rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [820, 900]}, active=False)
    return node("Social_ProfileUI", [
        {"type": "Social_ProfileUI", "fields": fields},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.55], "pointerTarget": True}}], [
        node("Panel", [
            {"type": "Image", "fields": {"sprite": sliced("social_panel"), "type": 1, "pointerTarget": True}},
            {"type": "Social_UIElement_ProfileScaler", "fields": {"header": "/Panel/Header", "body": "/Panel/Body"}}],
            [header, body, close, reward_panel],
            rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-48, -96]})], rect=STRETCH)


def review():
    p = "/Panel"
    stars = []
    for i in range(5):
        stars.append(node("Star%d" % (i + 1), [layout(preferredWidth=120, preferredHeight=120),
                                               {"type": "Image", "fields": {"sprite": sprite("Social/social_star_off"),
                                                                            "preserveAspect": True}},
                                               {"type": "Button", "fields": {"transition": 0}}]))
    send = button("Send", p + "/Send", caption_key="review_send_button")
    send["components"] = [c for c in send["components"] if c["type"] != "Social_UIElement_Button"]
    send["components"][2]["fields"]["interactable"] = False
    send["components"][2]["fields"]["disabledColor"] = [0.42, 0.39, 0.5, 1]
    me = "/:Modules.Helpers.LocalizationReview"
    close = close_button([{"target": me, "method": "Close"}], [-32, -36])
    return window("LocalizationReview", [{"type": "Modules.Helpers.LocalizationReview", "fields": {
        "stars": p + "/Stars:Modules.Helpers.Stars", "commentInput": p + "/Comment:InputField",
        "sendButton": p + "/Send:Button"}}], [
        key_text("Title", "review_title", size=56, bold=True),
        node("Stars", [layout(preferredHeight=130), horizontal(16), {"type": "Modules.Helpers.Stars", "fields": {
            "activeStar": sprite("Social/social_star_on"), "inactiveStar": sprite("Social/social_star_off"),
            "starsList": [p + "/Stars/Star%d:Button" % (i + 1) for i in range(5)]}}], stars),
        field("Comment", p + "/Comment", placeholder_key="review_comment_placeholder", limit=300),
        send, close])


def write(t):
    with open(os.path.join(HERE, t["name"] + ".json"), "w") as out:
        json.dump(t, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    for t in (welcome("Social_WelcomeUI_Code", False), welcome("Social_WelcomeUI", True), policy(), att(), group(),
              invite(), reward_window(), profile(), review()):
        write(t)
