#!/usr/bin/env python3
"""Computes the law of a run again, straight from the rules of a run, in
decimal arithmetic of 140 digits, and compares it with what
`vorlix-experiment --law` prints.

The rules: the start is a random phrase; every generation breeds N offspring
of the current fittest, each position mutated with chance q = 1/d,
d = 100 div the percentage, to one of the 27 symbols; the first offspring with
the highest score above 0 becomes the current fittest, even when it scores
lower, and when all score 0 the parent stays; a run ends after the first
generation whose current fittest is the target, or at the limit.

Usage: exact_law.py PROGRAM
"""

import decimal
import subprocess
import sys
from decimal import Decimal

decimal.getcontext().prec = 140
LENGTH = 28
TARGET = LENGTH
# Printed with 12 significant digits: agreement to 10^-11 leaves room for the
# rounding of the print only.
TOLERANCE = Decimal("1e-11")
# Chances this far below the smallest double underflow in the program.
NEGLIGIBLE = Decimal("1e-300")


def binomial(n, p):
    return [Decimal(choose(n, k)) * p**k * (1 - p) ** (n - k) for k in range(n + 1)]


def choose(n, k):
    result = 1
    for i in range(k):
        result = result * (n - i) // (i + 1)
    return result


def offspring_scores(parent, q):
    """The chances of an offspring's scores 0 to 28, for a parent of this score."""
    keep = binomial(parent, 1 - q + q / 27)
    gain = binomial(LENGTH - parent, q / 27)
    scores = [Decimal(0)] * (LENGTH + 1)
    for k, a in enumerate(keep):
        for g, b in enumerate(gain):
            scores[k + g] += a * b
    return scores


def generation(percent, offspring):
    """move[s][m]: the chance that one generation takes score s to score m."""
    q = Decimal(1) / Decimal(100 // percent)
    move = []
    for parent in range(LENGTH + 1):
        chances = offspring_scores(parent, q)
        cumulative = [sum(chances[: m + 1]) for m in range(LENGTH + 1)]
        row = [Decimal(0)] * (LENGTH + 1)
        for m in range(1, LENGTH + 1):
            row[m] = cumulative[m] ** offspring - cumulative[m - 1] ** offspring
        row[parent] += cumulative[0] ** offspring  # every offspring scored 0
        move.append(row)
    return move


def start():
    return binomial(LENGTH, Decimal(1) / 27)


def law_by_generation(percent, offspring, limit):
    """The chance of ending on the target at each generation 1 to limit."""
    move = generation(percent, offspring)
    current = start()  # a start at the target is not yet a run that reached it
    chances = []
    for _ in range(limit):
        after = [sum(current[s] * move[s][m] for s in range(LENGTH + 1)) for m in range(LENGTH + 1)]
        chances.append(after[TARGET])
        after[TARGET] = Decimal(0)
        current = after
    return chances


def expected_generations(percent, offspring):
    """The mean generations with no limit: h = 1 + Q h on the scores 0 to 27,
    by Gaussian elimination with pivoting, then one generation from the start."""
    move = generation(percent, offspring)
    n = LENGTH
    system = [[(1 if i == j else 0) - move[i][j] for j in range(n)] + [Decimal(1)] for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(system[r][col]))
        system[col], system[pivot] = system[pivot], system[col]
        for r in range(col + 1, n):
            factor = system[r][col] / system[col][col]
            for c in range(col, n + 1):
                system[r][c] -= factor * system[col][c]
    h = [Decimal(0)] * n
    for r in reversed(range(n)):
        h[r] = (system[r][n] - sum(system[r][c] * h[c] for c in range(r + 1, n))) / system[r][r]
    first = start()
    return sum(first[s] * (1 + sum(move[s][m] * h[m] for m in range(n))) for s in range(LENGTH + 1))


def run(program, *arguments):
    result = subprocess.run([program, "--law", *arguments], capture_output=True, text=True, check=True)
    lines = result.stdout.splitlines()
    return lines[0], [line.split(",") for line in lines[1:]]


worst = Decimal(0)


def agree(printed, exact, what):
    global worst
    value = Decimal(printed)
    if exact < NEGLIGIBLE and value < NEGLIGIBLE:
        return True
    difference = abs(value - exact) / exact
    worst = max(worst, difference)
    if difference > TOLERANCE:
        print(f"{what}: printed {printed}, exact {exact:.15e}, relative difference {difference:.2e}")
        return False
    return True


def check_generations(program, percent, offspring, limit):
    header, rows = run(program, "--mutations", str(percent), "--offspring", str(offspring),
                       "--max-generations", str(limit))
    ok = header == "generations,probability,cumulative" and len(rows) == limit
    cumulative = Decimal(0)
    for g, (row, chance) in enumerate(zip(rows, law_by_generation(percent, offspring, limit)), 1):
        cumulative += chance
        what = f"{percent} %, {offspring} offspring, generation {g}"
        ok &= row[0] == str(g)
        ok &= agree(row[1], chance, what + " probability")
        ok &= agree(row[2], cumulative, what + " cumulative")
    return ok


def check_sweep(program, sweep, values, percent, offspring, limit):
    option, swept = sweep
    fixed = ["--offspring", str(offspring)] if option == "--sweep-mutations" else ["--mutations", str(percent)]
    header, rows = run(program, option, swept, *fixed, "--max-generations", str(limit))
    ok = header == "mutation_percent,offspring,max_generations,reached_by_limit,expected_generations"
    ok &= len(rows) == len(values)
    for row, value in zip(rows, values):
        p, n = (value, offspring) if option == "--sweep-mutations" else (percent, value)
        what = f"{p} %, {n} offspring, limit {limit}"
        ok &= row[:3] == [str(p), str(n), str(limit)]
        ok &= agree(row[3], sum(law_by_generation(p, n, limit)), what + " reached_by_limit")
        ok &= agree(row[4], expected_generations(p, n), what + " expected_generations")
    return ok


def main():
    program = sys.argv[1]
    ok = True
    # The defaults; one offspring at every position and at one in 100, where
    # the target is reached with chances near 10^-40; many offspring at a
    # divisor of 2, where most generations score far below their parent; and
    # rates whose divisor is not 100 / percent.
    for percent, offspring, limit in [(5, 100, 100), (100, 1, 30), (1, 1, 30), (1, 10000, 40),
                                      (50, 10000, 30), (33, 7, 30), (7, 50, 60)]:
        ok &= check_generations(program, percent, offspring, limit)
    ok &= check_sweep(program, ("--sweep-mutations", "1:100:11"), range(1, 101, 11), None, 3, 60)
    ok &= check_sweep(program, ("--sweep-offspring", "1:10001:2500"), range(1, 10002, 2500), 5, None, 60)
    print(f"largest relative difference: {worst:.2e}")
    sys.exit(0 if ok else 1)


main()
