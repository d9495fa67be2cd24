"""The quote strip's background (311), 5 x 30: a dark band, lighter at its top
edge and darker towards its foot, stretched across the replay player's header
strip (and behind its quote). Drawn here for this product; make_resources.py
compiles it.
"""


def quote_strip(Canvas):
    c = Canvas(5, 30)
    top, bottom = (96, 96, 96), (52, 52, 52)
    for y in range(30):
        f = y / 29.0
        col = tuple(int(round(a + (b - a) * f)) for a, b in zip(top, bottom))
        c.rect(0, y, 5, y + 1, col)
    c.rect(0, 0, 5, 1, (120, 120, 120))
    return c


def images(Canvas):
    return [(311, 'quote_strip', lambda: quote_strip(Canvas), None)]
