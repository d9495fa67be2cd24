"""The replay control bar's buttons, drawn here for this product;
make_resources.py compiles them. Each is 38 x 26, a dark rounded face on the
bar's grey with the glyph in the bar's orange.

344  FF, faster: two triangles to the right
345  PLAY while playing: the pause bars
346  PLAY while paused (its toggled face): a play triangle, the face lit
347  RF, slower: two triangles to the left
"""

W, H = 38, 26
BAR = (82, 82, 82)
RIM = (39, 39, 39)
FACE = (61, 61, 61)
LIT = (92, 92, 92)
INK = (210, 126, 36)
SHINE = (78, 78, 78)


def _face(Canvas, fill):
    c = Canvas(W, H, BAR)
    c.rect(1, 0, W - 1, H, RIM)
    c.rect(0, 1, W, H - 1, RIM)
    c.rect(2, 2, W - 2, H - 2, fill)
    c.rect(3, 1, W - 3, 2, RIM)
    for x in range(3, W - 3):
        c.set(x, 2, SHINE if fill == FACE else (120, 120, 120))
    return c


def _triangle(c, x0, pointing_right, half=6, cy=H // 2):
    """A filled triangle half*2+1 high whose base stands at x0."""
    for dy in range(-half, half + 1):
        reach = half - abs(dy)
        if pointing_right:
            c.rect(x0, cy + dy, x0 + reach + 1, cy + dy + 1, INK)
        else:
            c.rect(x0 - reach, cy + dy, x0 + 1, cy + dy + 1, INK)


def faster(Canvas):
    c = _face(Canvas, FACE)
    _triangle(c, 11, True)
    _triangle(c, 19, True)
    return c


def slower(Canvas):
    c = _face(Canvas, FACE)
    _triangle(c, 18, False)
    _triangle(c, 26, False)
    return c


def pause(Canvas):
    c = _face(Canvas, FACE)
    c.rect(14, 7, 17, 20, INK)
    c.rect(21, 7, 24, 20, INK)
    return c


def play(Canvas):
    c = _face(Canvas, LIT)
    _triangle(c, 15, True, half=7)
    return c


def images(Canvas):
    def bind(f):
        return lambda: f(Canvas)

    return [
        (344, 'play_bar_ff', bind(faster), None),
        (345, 'play_bar_play', bind(pause), None),
        (346, 'play_bar_play_on', bind(play), None),
        (347, 'play_bar_rf', bind(slower), None),
    ]
