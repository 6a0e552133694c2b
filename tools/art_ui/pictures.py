"""Every picture the game loads by file name, with its size per profile and where it goes.

PICTURES is a list of Picture rows. A row's `rule` says which directory it goes to:
  "profile": one picture per profile, in layout.profile_dir(profile), sized from the design resolution;
  "height":  one picture per height directory (layout.height_dir), sized by the window height only.
`size(profile)` gives (width, height) in pixels; `draw` names a function of draw.py (or instructions.py),
called as draw(w, h, s, profile, **args).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import layout  # noqa: E402

PROFILES = list(layout.PROFILES)
# One representative profile per height directory: the two phone profiles share "iPhone5/Common".
HEIGHT_PROFILES = ["iPad", "iPhone5"]


class Picture:
    def __init__(self, name, rule, size, draw, **args):
        self.name = name
        self.rule = rule
        self._size = size
        self.draw = draw
        self.args = args

    def profiles(self):
        return PROFILES if self.rule == "profile" else HEIGHT_PROFILES

    def directory(self, profile):
        return layout.profile_dir(profile) if self.rule == "profile" else layout.height_dir(profile)

    def size(self, profile):
        W, H = layout.PROFILES[profile]
        if callable(self._size):
            w, h = self._size(W, H)
        else:
            s = layout.art_scale(profile)
            w, h = self._size[0] * s, self._size[1] * s
        return int(round(w)), int(round(h))

    def __repr__(self):
        return f"Picture({self.name!r}, {self.rule!r}, {self.draw!r})"


def full(W, H):
    return W, H


def fixed(w, h):
    """Same pixel size in every profile (text drawn by the game's fonts has one size everywhere)."""
    return lambda W, H: (w, h)


# The throw buttons and the strip along the bottom: the game stacks the buttons at the right with a spacing of
# (W - strip width - button width) / 3, so the strip is sized to leave a small margin there.
THROW_W, THROW_H = 88, 96


STRIP_MARGIN = 8


def _strip(W, H):
    return W - THROW_W - 3 * STRIP_MARGIN, THROW_H


def _strip_args(W, H):
    # "NEEDED :" and "REMAINING :" end near 0.805 W + 44 px and the longer one starts about 150 px left of it
    # (font size 48 at scale 0.65); their plaque starts a little further left.
    return {"left_w": 225, "right_x": int(0.805 * W - 170 - STRIP_MARGIN)}


def _question_bar(W, H):
    # Three lines of the question font (32 px a line at its scale in play) and a margin; the answer plates
    # rise to 0.68 H + 98 (iPad) and 0.68 H + 90 (phones), below the bar.
    return W - 24, (124 if H >= 768 else 114)


P = Picture
PICTURES = [
    # Play
    *[P(f"bg_{n}.jpg", "profile", full, "arena", n=n) for n in (1, 2, 3, 4)],
    P("iconQuestionBar.png", "profile", _question_bar, "question_bar"),
    P("scoreBar.png", "profile", _strip, "score_bar"),
    P("btnThrowWeapon.png", "height", fixed(THROW_W, THROW_H), "throw_button"),
    P("btnPause.png", "height", (76, 76), "pause_button"),
    P("Hand.png", "height", (96, 120), "hand"),
    P("line.png", "height", fixed(32, 32), "streak_line"),
    # Pause overlay
    P("Pause.png", "height", (660, 290), "pause_panel"),
    P("closeButton.png", "height", (72, 72), "round_icon", glyph="close"),
    # The first switch of the menus ("Sound.png") is the music's, so it shows a note; the second ("music.png")
    # switches the sound effects, so it shows a speaker.
    P("Sound.png", "height", (88, 88), "round_icon", glyph="music"),
    P("SoundOff.png", "height", (88, 88), "round_icon", glyph="music_off"),
    P("music.png", "height", (88, 88), "round_icon", glyph="sound"),
    P("MusicOff.png", "height", (88, 88), "round_icon", glyph="sound_off"),
    P("HomeIcon.png", "height", (88, 88), "round_icon", glyph="home"),
    P("Menu.png", "height", (88, 88), "round_icon", glyph="menu"),
    P("ArmoryIcon.png", "height", (88, 88), "round_icon", glyph="armory"),
    P("Play.png", "height", (88, 88), "round_icon", glyph="play"),
    # Result board and review
    P("CongratulationsBoard.png", "height", (620, 560), "result_board", won=True),
    P("GameOverBoard.png", "height", (620, 560), "result_board", won=False),
    P("Refresh.png", "height", (96, 96), "round_icon", glyph="refresh"),
    P("nextButton.png", "height", (96, 96), "round_icon", glyph="next"),
    P("facebook.png", "height", (72, 72), "round_icon", glyph="f"),
    P("twitter.png", "height", (72, 72), "round_icon", glyph="bird"),
    P("pinterest.png", "height", (72, 72), "round_icon", glyph="pin"),
    P("AnswerBoard.png", "height", (860, 600), "answer_board"),
    P("moveNext.png", "height", (210, 84), "word", text="NEXT", icon="right"),
    # Main menu
    P("mainMenuBG.png", "profile", full, "main_menu_bg"),
    P("playButton.png", "height", (320, 124), "word", text="PLAY", icon="play", tone="sienna"),
    P("settingIcon.png", "height", (88, 88), "round_icon", glyph="gear"),
    P("google_play.png", "height", (88, 88), "round_icon", glyph="trophy"),
    P("HelpIcon.png", "height", (88, 88), "round_icon", glyph="question"),
    P("youtube.png", "height", (72, 72), "round_icon", glyph="tube"),
    # Subject and level selection
    P("levelSelectionBG.jpg", "profile", full, "front_bg"),
    P("Back.png", "height", (180, 76), "word", text="BACK", icon="left"),
    P("bioBtn.png", "height", (480, 108), "word", text="BIOLOGY", icon="bio"),
    P("physicalBtn.png", "height", (480, 108), "word", text="PHYSICAL SCIENCES", icon="atom"),
    P("psychBtn.png", "height", (480, 108), "word", text="PSYCHOLOGY", icon="brain"),
    P("levelsBtn.png", "height", (480, 108), "word", text="LEVELS", icon="books"),
    P("bonusLevelsBtn.png", "height", (480, 108), "word", text="BONUS LEVELS", icon="star"),
    P("physicsBtn.png", "height", (480, 108), "word", text="PHYSICS", icon="apple"),
    P("chemistryBtn.png", "height", (480, 108), "word", text="CHEMISTRY", icon="flask"),
    P("level.png", "height", (150, 60), "level_button", cleared=False),
    P("levelGreen.png", "height", (150, 60), "level_button", cleared=True),
    P("levelTitle.png", "height", (440, 84), "level_title"),
    # Settings
    P("SettingBoard.png", "height", (640, 340), "setting_board"),
    P("Facebook.png", "height", (88, 88), "round_icon", glyph="f"),
    P("Twitter.png", "height", (88, 88), "round_icon", glyph="bird"),
    # The desktop's quit prompt
    P("QuitBoard.png", "height", (620, 320), "quit_board"),
    P("YesButton.png", "height", (200, 84), "word", text="YES", tone="jade"),
    P("NoButton.png", "height", (200, 84), "word", text="NO", tone="sienna"),
    # Gender and arena selection
    P("genderBG.png", "height", (680, 560), "gender_board"),
    P("genMale.png", "height", (250, 320), "gender_card", female=False),
    P("genMaleSelected.png", "height", (250, 320), "gender_card", female=False, selected=True),
    P("genFemale.png", "height", (250, 320), "gender_card", female=True),
    P("genFemaleSelected.png", "height", (250, 320), "gender_card", female=True, selected=True),
    P("ChooseYourArena.png", "height", (940, 540), "arena_board"),
    *[P(f"Arena{n}.png", "height", (196, 250), "arena_card", n=n) for n in (1, 2, 3, 4)],
    *[P(f"Arena{n}Selected.png", "height", (196, 250), "arena_card", n=n, selected=True) for n in (1, 2, 3, 4)],
    # Instructions and terms
    P("blackBg.png", "height", (64, 64), "black"),
    *[P(f"instruction{n}.jpg", "profile", full, "instruction_page", n=n) for n in (1, 2, 3)],
    P("next.png", "height", (180, 76), "word", text="NEXT", icon="right"),
    P("checkBox.png", "height", (96, 96), "check_box"),
    P("tickMark.png", "height", (96, 96), "tick_mark"),
    # Armory hub
    P("ArmoryBoard.png", "height", (920, 560), "armory_board"),
    P("NinjaWeapon.png", "height", (230, 280), "armory_card", kind="weapon"),
    P("NinjaWeaponPressed.png", "height", (230, 280), "armory_card", kind="weapon", selected=True),
    P("Mask.png", "height", (230, 280), "armory_card", kind="mask"),
    P("MaskPressed.png", "height", (230, 280), "armory_card", kind="mask", selected=True),
    P("throwWeapon.png", "height", (230, 280), "armory_card", kind="throw"),
    P("throwWeaponPressed.png", "height", (230, 280), "armory_card", kind="throw", selected=True),
    P("PlayNow.png", "height", (300, 104), "word", text="PLAY NOW", icon="play", tone="sienna"),
    # Weapon and mask browser
    P("Choose.png", "height", (240, 92), "word", text="CHOOSE", tone="jade"),
    P("ChooseSelected.png", "height", (240, 92), "word", text="CHOOSE", tone="jade", selected=True),
    # The coin purse and the throw browser's buy button (one more throw for 200 coins)
    P("coin.png", "height", (56, 56), "coin_picture"),
    P("BuyThrow.png", "height", (240, 92), "word", text="BUY 200", icon="coin", tone="sienna"),
    P("bg_InHandWeapon.png", "profile", full, "armory_room"),
    P("tintLayer.png", "profile", lambda W, H: (W // 2, H), "tint_layer"),
    P("weaponSelect_1.png", "profile", full, "ws_frame"),
    P("weaponSelect_2.png", "profile", full, "ws_name"),
    P("weaponSelect_3.png", "profile", lambda W, H: (0.56 * W, 0.76 * H), "ws_stand"),
    P("weaponSelect_4.png", "profile", lambda W, H: (0.075 * H, 0.2 * H), "lantern_ornament"),
    # Study tool: the mistakes list after a level, practice of what is due, progress
    P("MistakesButton.png", "height", (260, 76), "word", text="MISTAKES", icon="list"),
    P("PracticeButton.png", "height", (250, 76), "word", text="PRACTICE", icon="flag", tone="sienna"),
    P("ProgressButton.png", "height", (250, 76), "word", text="PROGRESS", icon="chart"),
    P("PracticeBoard.png", "height", (620, 560), "practice_board"),
    P("flagOff.png", "height", (60, 60), "flag_toggle", on=False),
    P("flagOn.png", "height", (60, 60), "flag_toggle", on=True),
    P("markRight.png", "height", fixed(30, 30), "answer_mark", right=True),
    P("markWrong.png", "height", fixed(30, 30), "answer_mark", right=False),
    P("countBadge.png", "height", (52, 52), "count_badge"),
]


def args_for(pic, profile):
    """Drawing arguments of a row, with the ones that depend on the profile's window."""
    args = dict(pic.args)
    W, H = layout.PROFILES[profile]
    if pic.draw == "score_bar":
        args.update(_strip_args(W, H))
    if pic.draw == "ws_stand":
        args.update(W=W, H=H)
    return args


def by_name():
    return {p.name: p for p in PICTURES}


def table():
    """The picture list as plain rows, for checks that read it: one dict per picture with
    name, rule, draw and files, where files maps each profile to (relative path, (width, height))."""
    rows = []
    for p in PICTURES:
        files = {}
        for prof in PROFILES:
            rep = prof if p.rule == "profile" else ("iPad" if prof == "iPad" else "iPhone5")
            files[prof] = (p.directory(rep) + "/" + p.name, p.size(rep))
        rows.append({"name": p.name, "rule": p.rule, "draw": p.draw, "files": files})
    return rows


def outputs():
    """Relative paths of every file the generator writes (each once)."""
    return sorted({f for r in table() for f, _ in r["files"].values()})
