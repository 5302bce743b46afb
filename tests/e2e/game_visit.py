"""A local visit that goes from the game menu into one game: typing, waiting on the bytes
the screen received, and leaving so that the end of the visit saves the player."""

import time

from harness import Session, player_record, players, returning_casino, today_stamp

GAME_ROWS = {"high_low": 0, "baccarat": 1, "draw_poker": 2, "keno": 3, "blackjack": 4,
             "horse_race": 5}


class GameVisit:
    """A returning player with $money in graphics `mode`, in the game `game`. Results stay
    on the screen the shortest time (PauseFactor 1)."""

    def __init__(self, game, mode, money=10000, speed=60):
        self.casino = returning_casino(mode=mode, money=money)
        self.casino.write("CSPLAYER.DAT", player_record(
            1, "JOUEUR", nickname="Joueur", date=today_stamp(), mode=mode, money=money, pause=0))
        self.s = Session(self.casino, speed=speed)
        self.s.wait_for("Entrez votre nom", timeout=30)
        self.s.enter("joueur")
        self.s.wait_for("S E L E C T I O N", timeout=30)
        self.s.type("2" * GAME_ROWS[game])
        self.s.enter()

    def close(self):
        self.s.close()
        self.casino.remove()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def count(self, text):
        return self.s.raw().count(text.encode("latin-1") if isinstance(text, str) else text)

    def wait_count(self, text, n, timeout=30):
        """Pumps until `text` has been received n times in all."""
        end = time.time() + timeout
        while self.count(text) < n:
            if time.time() > end:
                raise AssertionError("%r received %d times, not %d:\n%s" % (
                    text, self.count(text), n, self.s.text()))
            self.s.pump(0.05)

    def keys(self, text, then=None, n=None):
        """Types `text`; then waits until `then` has been received (n times in all, or once
        more than before)."""
        before = self.count(then) if then else 0
        self.s.type(text)
        if then:
            self.wait_count(then, n if n is not None else before + 1)
        self.s.pump(0.2)

    def leave(self):
        """Sortie, then "Retourner au BBS"; the saved money."""
        self.s.type("1")
        self.s.enter()
        self.s.wait_for("S E L E C T I O N", timeout=30)
        self.s.type("1")
        self.s.enter()
        assert self.s.wait_exit(60) == 0
        return players(self.casino)[0]["money"]
