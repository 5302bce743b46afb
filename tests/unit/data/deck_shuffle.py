#!/usr/bin/python3
"""Independent reckoning of the random generator and the deck shuffle, for
games_deck_test.cpp: prints the first draws from the start state 1 and the deck order
after one shuffle of the sorted deck from a few start states."""

def draws(state):
    while True:
        state = (state * 214013 + 2531011) % 2**32
        yield (state >> 16) & 0x7FFF

def shuffled(seed):
    deck = [(s, r) for s in range(4) for r in range(13)]
    gen = draws(seed)
    def position():
        while True:
            p = next(gen) & 63
            if p <= 51:
                return p
    for _ in range(5000):
        a = position()
        b = position()
        deck[a], deck[b] = deck[b], deck[a]
    return deck

if __name__ == "__main__":
    gen = draws(1)
    print("first draws from 1:", [next(gen) for _ in range(10)])
    for seed in (1, 0x1234):
        d = shuffled(seed)
        print("seed", seed, "positions 13 x suit + rank:", [13 * s + r for s, r in d])
