"""The stock tile's badges, 28 x 17 each: 임박 on red (322), the stock is near
its capture price, and 뮤켄 on purple (323), asks outweigh bids. Drawn here
for this product; make_resources.py compiles them.

The lettering is kept as coverage rows, as in login_images.py: one digit per
pixel, 0 (the label's fill) to 9 (full white).
"""

TILE_BACK = (218, 218, 218)  # the tile's text area, behind the rounded corners
NEAR_RED = (214, 24, 32)
NEAR_EDGE = (160, 10, 20)
HEAVY_PURPLE = (120, 44, 168)
HEAVY_EDGE = (84, 24, 124)
WHITE = (255, 255, 255)

IMBAK = [  # '임박', 23 x 11
    '01698400480084009309300',
    '07734920480085119309300',
    '09300750480089999309761',
    '08501940480084009309530',
    '03989700480089999309300',
    '00122000480012221009300',
    '00022222450002222226200',
    '00298888880007999999300',
    '00292111580000000019300',
    '00199999970000000019300',
    '00000000000000000019300',
]
MYUKEN = [  # '뮤켄', 22 x 11
    '0189999993006999529184',
    '0293111194001117629194',
    '0292000094005569539194',
    '0199999993005589999194',
    '0012222220000682029194',
    '1222222222228820029194',
    '6999999999914052029194',
    '0009301920000093014083',
    '0009301920000094111111',
    '0009301920000089999996',
    '0008301820000000000000',
]


def _blend(bg, fg, level):
    return tuple((b * (9 - level) + f * level) // 9 for b, f in zip(bg, fg))


def _badge(Canvas, rows, fill, edge):
    c = Canvas(28, 17, TILE_BACK)
    # a rounded label: the corner pixels stay the tile's grey
    c.rect(1, 0, 27, 17, fill)
    c.rect(0, 1, 28, 16, fill)
    for x in range(1, 27):
        c.set(x, 0, edge)
        c.set(x, 16, edge)
    for y in range(1, 16):
        c.set(0, y, edge)
        c.set(27, y, edge)
    w, h = len(rows[0]), len(rows)
    ox, oy = (28 - w + 1) // 2, (17 - h) // 2
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            level = ord(ch) - 48
            if level > 0:
                c.set(ox + dx, oy + dy, _blend(fill, WHITE, level))
    return c


def near_badge(Canvas):
    """322: 28 x 17, red, 임박."""
    return _badge(Canvas, IMBAK, NEAR_RED, NEAR_EDGE)


def ask_heavy_badge(Canvas):
    """323: 28 x 17, purple, 뮤켄."""
    return _badge(Canvas, MYUKEN, HEAVY_PURPLE, HEAVY_EDGE)


def images(Canvas):
    """(id, name, drawer, hot spot) rows for make_resources.IMAGES."""
    return [
        (322, 'tile_near', lambda: near_badge(Canvas), None),
        (323, 'tile_ask_heavy', lambda: ask_heavy_badge(Canvas), None),
    ]
