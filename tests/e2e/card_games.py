"""What the card-game runs share: a returning player at the game menu, the order of the deck
after each shuffle of a local run (whose generator starts at 1), and the card faces."""

from harness import players, reach_menu

SUITS_PLAIN = "cktp"                         # hearts, diamonds, clubs, spades
SUITS_IBM = "\u2665\u2666\u2663\u2660"       # CP437 3, 4, 5, 6 as the terminal draws them
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
BACK = {0: "%%%%%", 3: "\u2592" * 5}


class Generator:
    """The program's generator reckoned on its own: s = s * 214013 + 2531011."""

    def __init__(self, state=1):
        self.state = state

    def next(self):
        self.state = (self.state * 214013 + 2531011) % 2 ** 32
        return (self.state >> 16) & 0x7FFF

    def shuffle(self, deck):
        def position():
            while True:
                p = self.next() & 63
                if p <= 51:
                    return p
        for _ in range(5000):
            a, b = position(), position()
            deck[a], deck[b] = deck[b], deck[a]


def sorted_deck():
    return [(s, r) for s in range(4) for r in range(13)]


def face_rows(card, mode):
    """The four rows of a face-up card as they show on the screen."""
    suit, rank = card
    if mode in (0, 1):
        face = ("|%s%s|" if rank == 9 else "|%s%s |") % (RANKS[rank], SUITS_PLAIN[suit])
        return ["+---+", face, "|   |", "+---+"]
    corner = RANKS[rank] + SUITS_IBM[suit]
    return [corner.ljust(5), " " * 5, " " * 5, corner.rjust(5)]


def start(mode, money=10000, speed=5):
    """A returning player (pause factor 2) at the game menu."""
    return reach_menu(mode, money, speed)


def choose_game(s, item, marker_text):
    """Moves the menu mark from the first item down to `item` and chooses it."""
    s.type("7" + "2" * item)
    s.enter()
    s.wait_for(marker_text)
    s.pump(0.3)


def leave(s, casino):
    """From the game menu: "Retourner au BBS"; gives the saved money."""
    s.wait_for("S E L E C T I O N")
    s.type("1")
    s.enter()
    assert s.wait_exit(60) == 0
    return players(casino)[0]["money"]


def wait_message(s, text, timeout=20):
    """Waits for a message on the message line (1, 22)."""
    col, row = s.wait_for(text, timeout=timeout)
    assert (col, row) == (1, 22), (col, row, s.text())


def wait_cleared(s, timeout=20):
    """Waits until the message line is empty again."""
    import time
    end = time.time() + timeout
    while s.row(22).strip():
        assert time.time() < end, s.text()
        s.pump(0.1)
