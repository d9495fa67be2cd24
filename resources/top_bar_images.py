"""The top bar's pictures, drawn here for this product; make_resources.py
compiles them.

311  5 x 37   the bar's background, stretched over it (the replay window too)
314  27 x 23  TILE pressed, 315 TILE normal (four squares)
316  27 x 23  GRID pressed, 317 GRID normal (list lines)
328-335  66 x 22  the scan modes, normal and pressed: 박스권 328/329,
         현재뮤켄 330/331, 급등주 332/333, 재료주 334/335
336  70 x 21  PLAY

The lettering is kept as coverage rows, as in login_images.py: one digit per
pixel, 0 (the face's fill) to 9 (the text colour).
"""

SKY = [  # '급등주'
    '037777820038888810027778600',
    '000000620045000000000047100',
    '000000710038888820046747640',
    '688888884222222221031000120',
    '023000410455555552677777774',
    '045000720004676200000180000',
    '048777820036101810000180000',
    '038777810037112810000180000',
    '000000000003565100000010000',
]
BOX = [  # '박스권'
    '18008081000028000007777118',
    '18448081000059200000007218',
    '18348088400383820000007228',
    '18348081006710276027786538',
    '04443081002000000000260568',
    '03888880000000000000440128',
    '00000081068888888401800016',
    '00000081000000000000888887',
    '00000030000000000000000000',
]
SOC = [  # '재료주'
    '277708280047777820027778600',
    '001808280000000630000047100',
    '004608280058777710046747640',
    '018408880053000000031000120',
    '075818280048878840677777774',
    '640248280004507100000180000',
    '000008280688888884000180000',
    '000008280000000000000180000',
    '000000070000000000000010000',
]
CURRENT = [  # '현재뮤켄'
    '007730270277708280048888820077836280',
    '266664270001808280054000620011726280',
    '016623770004608280056444720167988280',
    '053181370018408880002222200038106280',
    '053185970075818280577777774361006280',
    '007720270640248280006406400004205280',
    '006300150000008280006305300006300010',
    '005888880000008280006305300005888882',
    '000000000000000070001001000000000000',
]
PLAY = [  # 'PLAY'
    '099831700000291550027',
    '080181800000675081072',
    '080181800001818037450',
    '088841800004406306800',
    '080001800008999603600',
    '080001800036000713600',
    '080001999363000453600',
]

BAR_TOP = (250, 244, 228)
BAR_BOTTOM = (226, 208, 166)
EDGE = (186, 157, 89)
LIGHT = (233, 217, 181)
FACE = (246, 240, 224)
FACE_TEXT = (70, 56, 30)
PRESSED = (176, 120, 36)
PRESSED_TEXT = (255, 255, 255)
PLAY_FACE = (58, 58, 58)
PLAY_TEXT = (250, 214, 120)


def _blend(bg, fg, level):
    return tuple((b * (9 - level) + f * level) // 9 for b, f in zip(bg, fg))


def _letters(c, rows, fill, ink, ox=None, oy=None):
    w, h = len(rows[0]), len(rows)
    ox = (c.w - w) // 2 if ox is None else ox
    oy = (c.h - h) // 2 if oy is None else oy
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            level = int(ch)
            if level:
                c.set(ox + dx, oy + dy, _blend(fill, ink, level))


def _face(Canvas, w, h, pressed):
    fill = PRESSED if pressed else FACE
    c = Canvas(w, h, fill)
    c.frame(0, 0, w, h, EDGE)
    # a one-pixel bevel: light above on the normal face, dark when pressed
    shade = (140, 92, 24) if pressed else (255, 255, 255)
    for x in range(1, w - 1):
        c.set(x, 1, shade)
    return c, fill


def background(Canvas):
    c = Canvas(5, 37)
    for y in range(37):
        c.rect(0, y, 5, y + 1, _blend(BAR_TOP, BAR_BOTTOM, y * 9 // 36))
    c.rect(0, 36, 5, 37, EDGE)
    return c


def mode(rows, pressed):
    def draw(Canvas):
        c, fill = _face(Canvas, 66, 22, pressed)
        _letters(c, rows, fill, PRESSED_TEXT if pressed else FACE_TEXT)
        return c
    return draw


def tile(pressed):
    def draw(Canvas):
        c, fill = _face(Canvas, 27, 23, pressed)
        ink = PRESSED_TEXT if pressed else FACE_TEXT
        for x, y in ((7, 5), (14, 5), (7, 12), (14, 12)):
            c.rect(x, y, x + 6, y + 6, ink)
        return c
    return draw


def grid(pressed):
    def draw(Canvas):
        c, fill = _face(Canvas, 27, 23, pressed)
        ink = PRESSED_TEXT if pressed else FACE_TEXT
        for y in (6, 10, 14):
            c.rect(6, y, 9, y + 2, ink)
            c.rect(10, y, 21, y + 2, ink)
        return c
    return draw


def play(Canvas):
    c = Canvas(70, 21, PLAY_FACE)
    c.frame(0, 0, 70, 21, (20, 20, 20))
    # a play triangle before the word
    for y in range(6, 15):
        half = 4 - abs(y - 10)
        c.rect(13, y, 14 + half, y + 1, PLAY_TEXT)
    _letters(c, PLAY, PLAY_FACE, PLAY_TEXT, ox=26, oy=7)
    return c


def images(Canvas):
    def bind(f):
        return lambda: f(Canvas)

    return [
        (311, 'top_bar_background', bind(background), None),
        (314, 'tile_on', bind(tile(True)), None),
        (315, 'tile_off', bind(tile(False)), None),
        (316, 'grid_on', bind(grid(True)), None),
        (317, 'grid_off', bind(grid(False)), None),
        (328, 'mode_box', bind(mode(BOX, False)), None),
        (329, 'mode_box_on', bind(mode(BOX, True)), None),
        (330, 'mode_current', bind(mode(CURRENT, False)), None),
        (331, 'mode_current_on', bind(mode(CURRENT, True)), None),
        (332, 'mode_sky', bind(mode(SKY, False)), None),
        (333, 'mode_sky_on', bind(mode(SKY, True)), None),
        (334, 'mode_soc', bind(mode(SOC, False)), None),
        (335, 'mode_soc_on', bind(mode(SOC, True)), None),
        (336, 'play', bind(play), None),
    ]
