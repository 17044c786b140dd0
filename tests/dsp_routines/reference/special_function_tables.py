#!/usr/bin/python3
"""Fits the special functions' piecewise coefficient rows with mpmath and writes them to
src/dsp_routines/SpecialFunctionTables.cpp. Each row is a Chebyshev interpolant of the function on
the part of its interval that the lookup can reach, converted to powers of the row's variable and
rounded to double; rows whose constant (and linear) term is a known value have it fixed and fit the
rest. The script then checks the rows in double-precision Horner evaluation against mpmath, checks
the fixed terms, and checks the hand-typed tables of src/dsp_routines/SpecialFunctions.cpp (the
complementary error function's polynomial, the single-precision log-gamma rows, the quantile's
rational coefficients and the Bessel recurrence start orders) against mpmath.

Run with Debian's Python: /usr/bin/python3 tests/dsp_routines/reference/special_function_tables.py
"""
import math
import os
import re
import subprocess
import sys

import mpmath as mp
import numpy as np

mp.mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, '..', '..', '..', 'src', 'dsp_routines')
OUT = os.path.join(SRC, 'SpecialFunctionTables.cpp')
TYPED = os.path.join(SRC, 'SpecialFunctions.cpp')


def fit(f, lo, hi, count, fixed=()):
    """Row of `count` coefficients, highest power first, for f on [lo, hi]; the lowest
    len(fixed) coefficients are given."""
    k = len(fixed)

    def rest(v):
        low = sum(mp.mpf(c) * v ** i for i, c in enumerate(fixed))
        return (f(v) - low) / v ** k if k else f(v)

    poly = mp.chebyfit(rest, [mp.mpf(lo), mp.mpf(hi)], count - k)
    coeffs = [float(c) for c in poly] + [float(c) for c in reversed(fixed)]
    return coeffs


def horner(row, v):
    r = 0.0
    for c in row:
        r = r * v + c
    return r


def sample_points(lo, hi, n=400):
    return [lo + (hi - lo) * (i + 0.5) / n for i in range(n)] + [lo, math.nextafter(hi, lo)]


# --- the rows -------------------------------------------------------------------------------------

def erf_over_root(t):
    t = mp.mpf(t)
    return mp.erf(mp.sqrt(t)) / mp.sqrt(t) if t > 0 else 2 / mp.sqrt(mp.pi)


def erf_small_rows():
    rows = []
    for k in range(5):
        f = lambda v, k=k: mp.erf(mp.sqrt(k + v)) / mp.sqrt(k + v)
        hi = min(1.0, 2.2 * 2.2 - k)
        fixed = (mp.mpf(2) / mp.sqrt(mp.pi),) if k == 0 else (f(mp.mpf(0)),)
        rows.append(fit(f, 0.0, hi, 13, fixed))
    return rows


def erf_large_rows():
    rows = []
    for k in range(5):
        f = lambda v, k=k: mp.erfc(k + 2 + v) ** (mp.mpf(1) / 16)
        lo = 0.2 if k == 0 else 0.0
        hi = 0.9 if k == 4 else 1.0
        rows.append(fit(f, lo, hi, 13, (f(mp.mpf(0)),)))
    return rows


def log_gamma_small_rows():
    f = lambda v: mp.rgamma(1 + v)
    return [fit(f, 0.0, 0.25, 11, (mp.mpf(1), +mp.euler)), fit(f, 0.25, 0.5, 11)]


def w_of_t(t):
    """Inverse of t = w - 4.5 / (w + 0.5) for w > -0.5."""
    return ((t - 0.5) + mp.sqrt((t - 0.5) ** 2 + 4 * (0.5 * t + 4.5))) / 2


def log_gamma_mid_rows():
    rows = []
    for r in range(7):
        k = r - 4
        f = lambda v, k=k: mp.loggamma(w_of_t(k + mp.mpf(0.5) + v))
        hi = 2.375 - k - 0.5 if k == 2 else 0.5
        rows.append(fit(f, -0.5, hi, 14))
    return rows


def pin_zeros(rows):
    """ln Gamma (1) and ln Gamma (2) are 0: set the constant term of their rows so that the double
    Horner evaluation at the looked-up variable cancels exactly (a change of a few 1e-17)."""
    for w in (1.0, 2.0):
        t = w - 4.5 / (w + 0.5)
        k = math.floor(t)
        v = t - k - 0.5
        row = rows[k + 4]
        r = row[0]
        for c in row[1:-1]:
            r = r * v + c
        row[-1] = -(r * v)
        assert horner(row, v) == 0.0
    return rows


def log_gamma_large_rows():
    rows = []
    for r in range(5):
        k = r + 3
        f = lambda v, k=k: mp.loggamma(k + mp.mpf(0.5) + v)
        rows.append(fit(f, 0.0 if k == 3 else -0.5, 0.5, 13))
    return rows


def bessel_small_rows(order):
    rows = []
    for k in range(5):
        def f(v, k=k):
            w = 4 * mp.sqrt(k + mp.mpf(0.5) + v)
            return mp.besselj(0, w) if order == 0 else mp.besselj(1, w) / w
        lo = 1.0 / 16 - 0.5 if k == 0 else -0.5
        hi = 8.5 * 8.5 / 16 - 4.5 if k == 4 else 0.5
        rows.append(fit(f, lo, hi, 13))
    return rows


def bessel_mid_rows(order):
    rows = []
    for k in range(5):
        f = lambda v, k=k: mp.besselj(order, k + 8 + mp.mpf(0.5) + v)
        rows.append(fit(f, 0.0 if k == 0 else -0.5, 0.0 if k == 4 else 0.5, 14))
    return rows


def modulus_phase(order, z):
    """A(z), F(z) with J = sqrt(y) A cos(w - pi/4 - order pi/2 + y F), y = 24 / w, z = y^2."""
    y = mp.sqrt(z)
    w = 24 / y
    j, yn = mp.besselj(order, w), mp.bessely(order, w)
    amplitude = mp.sqrt(j * j + yn * yn) / mp.sqrt(y)
    phase = mp.atan2(yn, j) - (w - mp.pi / 4 - order * mp.pi / 2)
    phase = phase - 2 * mp.pi * mp.nint(phase / (2 * mp.pi))
    return amplitude, phase / y


def bessel_large_rows(order):
    rows = []
    for k in range(4):
        hi = (24 / 12.5) ** 2 if k == 3 else k + 1
        lo = 1e-30 if k == 0 else k
        amplitude = fit(lambda z: modulus_phase(order, z)[0], lo, hi, 7)
        phase = fit(lambda z: modulus_phase(order, z)[1], lo, hi, 6)
        rows.append(amplitude + phase)
    return rows


# --- checks of the fitted rows ---------------------------------------------------------------------

failures = []


def check(name, error, limit):
    status = 'ok' if error <= limit else 'FAILED'
    print(f'{name:58s} max error {error:.3g} (limit {limit:.3g}) {status}')
    if error > limit:
        failures.append(name)


def check_rows(name, rows, ranges, evaluate, reference, limit, relative=False):
    worst = 0.0
    for row, (lo, hi) in zip(rows, ranges):
        for v in sample_points(lo, hi):
            exact = reference(row, v)
            err = abs(evaluate(row, v) - float(exact))
            if relative:
                err /= max(abs(float(exact)), 1e-300)
            worst = max(worst, err)
    check(name, worst, limit)


# --- the typed tables -----------------------------------------------------------------------------

def typed_array(source, name):
    match = re.search(name + r'\s*(\[[^\]]*\])+\s*=\s*\{(.*?)\};', source, re.S)
    if not match:
        sys.exit(f'table {name} not found in {TYPED}')
    return [float(v.rstrip('f')) for v in re.findall(r'[-+]?[0-9][0-9.e+-]*f?', match.group(2))]


def check_typed_tables():
    source = open(TYPED).read()

    q = typed_array(source, 'erfcPolynomial')
    check('erfc polynomial: 23 coefficients', abs(len(q) - 23), 0)
    worst = 0.0
    for x in np.linspace(-6.0, 26.0, 3001):
        t = 3.97886080735226 / (abs(x) + 3.97886080735226)
        y = t * math.exp(-x * x) * horner(q, t - 0.5)
        y = 2.0 - y if x < 0 else y
        exact = mp.erfc(x)
        # Beside the polynomial's error, x^2 rounds before exp (relative error up to x^2 ulp).
        worst = max(worst, abs(y - float(exact)) / float(exact) - x * x * 2.3e-16)
    check('erfc against mpmath, relative beyond the rounding of x^2', worst, 2e-15)

    g = typed_array(source, 'logGammaFloatRows')
    check('single log-gamma table: 6 rows of 9', abs(len(g) - 54), 0)
    worst = 0.0
    for w in np.linspace(0.01, 5.999, 2000):
        k = int(w)
        f = np.float32(w - k)
        row = [np.float32(c) for c in g[9 * k:9 * k + 9]]
        r = np.float32(row[8])
        for c in reversed(row[:8]):
            r = np.float32(c + f * r)
        if k == 0:
            r = np.float32(r - np.float32(math.log(f)))
        worst = max(worst, abs(float(r) - float(mp.loggamma(float(np.float32(w))))))
    check('single log-gamma rows against mpmath, absolute', worst, 2e-6)

    a = typed_array(source, 'quantileCentralNumerator')
    b = typed_array(source, 'quantileCentralDenominator')
    c = typed_array(source, 'quantileTailNumerator')
    d = typed_array(source, 'quantileTailDenominator')
    check('quantile coefficient counts', abs(len(a) - 6) + abs(len(b) - 6) + abs(len(c) - 6) + abs(len(d) - 5), 0)
    worst = 0.0
    for p in list(np.linspace(1e-6, 1 - 1e-6, 4001)) + [1e-12, 1e-9, 0.02425, 0.97575]:
        if p < 0.02425:
            s = math.sqrt(-2 * math.log(p))
            x = horner(c, s) / horner(d, s)
        elif p > 0.97575:
            s = math.sqrt(-2 * math.log(1 - p))
            x = -horner(c, s) / horner(d, s)
        else:
            s = p - 0.5
            x = s * horner(a, s * s) / horner(b, s * s)
        exact = mp.sqrt(2) * mp.erfinv(2 * mp.mpf(p) - 1)
        worst = max(worst, abs(x - float(exact)) / max(abs(float(exact)), 1e-3))
    check('quantile approximation against mpmath, relative', worst, 1.2e-9)

    starts = [int(v) for v in typed_array(source, 'besselStartOrders')]
    check('Bessel start table: 30 orders', abs(len(starts) - 30), 0)
    worst = 0.0
    for m in range(2, 30):
        for x in np.linspace(0.05, m, 40):
            f, g, total, captured = 1.0, 0.0, 0.0, 0.0
            for k in range(starts[m], 0, -1):
                f, g = (2 * k / x) * f - g, f
                if k - 1 == m:
                    captured = f
                if (k - 1) % 2 == 0:
                    total += f
            value = captured / (2 * total - f)
            worst = max(worst, abs(value - float(mp.besselj(m, x))))
    check('Bessel downward recurrence from the start table, absolute', worst, 1e-7)


# --- output ----------------------------------------------------------------------------------------

def table_text(name, rows):
    lines = [f'const double {name}[{len(rows)}][{len(rows[0])}] = {{']
    for row in rows:
        lines.append('    { ' + ', '.join(repr(c) for c in row) + ' },')
    lines.append('};')
    return '\n'.join(lines)


def main():
    tables = {
        'erfSmallRows': erf_small_rows(),
        'erfLargeRows': erf_large_rows(),
        'logGammaSmallRows': log_gamma_small_rows(),
        'logGammaMidRows': pin_zeros(log_gamma_mid_rows()),
        'logGammaLargeRows': log_gamma_large_rows(),
        'besselJ0SmallRows': bessel_small_rows(0),
        'besselJ0MidRows': bessel_mid_rows(0),
        'besselJ0LargeRows': bessel_large_rows(0),
        'besselJ1SmallRows': bessel_small_rows(1),
        'besselJ1MidRows': bessel_mid_rows(1),
        'besselJ1LargeRows': bessel_large_rows(1),
    }

    erf_small_ranges = [(0.0, min(1.0, 4.84 - k)) for k in range(5)]
    check_rows('erf, |x| < 2.2, relative', tables['erfSmallRows'], erf_small_ranges,
               horner, lambda row, v: erf_over_root(k_of(row, tables['erfSmallRows']) + v),
               4e-16, relative=True)
    erf_large_ranges = [(0.2 if k == 0 else 0.0, 0.9 if k == 4 else 1.0) for k in range(5)]
    check_rows('erfc^(1/16), 2.2 <= |x| < 6.9, relative', tables['erfLargeRows'], erf_large_ranges, horner,
               lambda row, v: mp.erfc(k_of(row, tables['erfLargeRows']) + 2 + v) ** (mp.mpf(1) / 16), 1e-15, relative=True)
    check_rows('1/Gamma(1 + x), |x| < 0.5, relative', tables['logGammaSmallRows'], [(0.0, 0.25), (0.25, 0.5)], horner,
               lambda row, v: mp.rgamma(1 + v), 3e-16, relative=True)
    mid = tables['logGammaMidRows']
    check_rows('log-gamma, 0.5 <= |x| < 3.5, absolute', mid, [(-0.5, -0.125 if r == 6 else 0.5) for r in range(7)], horner,
               lambda row, v: mp.loggamma(w_of_t(k_of(row, mid) - 4 + mp.mpf(0.5) + v)), 1.5e-15)
    large = tables['logGammaLargeRows']
    check_rows('log-gamma, 3.5 <= |x| < 8, relative', large, [(0.0 if r == 0 else -0.5, 0.5) for r in range(5)], horner,
               lambda row, v: mp.loggamma(k_of(row, large) + 3 + mp.mpf(0.5) + v), 3e-16, relative=True)
    for order in (0, 1):
        small = tables[f'besselJ{order}SmallRows']
        ranges = [(1.0 / 16 - 0.5 if k == 0 else -0.5, 8.5 * 8.5 / 16 - 4.5 if k == 4 else 0.5) for k in range(5)]

        def small_reference(row, v, small=small, order=order):
            w = 4 * mp.sqrt(k_of(row, small) + mp.mpf(0.5) + v)
            return mp.besselj(order, w) / (1 if order == 0 else w)
        check_rows(f'J{order}, 1 <= |x| < 8.5, absolute', small, ranges, horner, small_reference, 3e-16)
        mid = tables[f'besselJ{order}MidRows']
        check_rows(f'J{order}, 8.5 <= |x| < 12.5, absolute', mid, [(0.0 if k == 0 else -0.5, 0.0 if k == 4 else 0.5) for k in range(5)],
                   horner, lambda row, v, mid=mid, order=order: mp.besselj(order, k_of(row, mid) + 8 + mp.mpf(0.5) + v), 3e-16)
        large = tables[f'besselJ{order}LargeRows']
        worst = 0.0
        for k, row in enumerate(large):
            lo, hi = (1e-6 if k == 0 else k), ((24 / 12.5) ** 2 if k == 3 else k + 1)
            for z in sample_points(lo, hi, 100):
                y = math.sqrt(z)
                w = 24.0 / y
                z = y * y
                amplitude, phase = horner(row[:7], z), horner(row[7:], z)
                trig = math.cos if order == 0 else math.sin
                value = math.sqrt(y) * amplitude * trig(w - 0.7853981633974483 + y * phase)
                # Beside the rows' error, w - pi/4 rounds to the double grid at w.
                envelope = float(mp.sqrt(2 / (mp.pi * w)))
                err = abs(value - float(mp.besselj(order, w))) / envelope - math.ulp(w)
                worst = max(worst, err)
        check(f'J{order}, |x| >= 12.5, relative to the envelope beyond ulp(x)', worst, 1e-15)

    telling_small = [1.1283791670955126, 0.8427007929497149, 0.674933236039655, 0.5690907664239364, 0.49766113250947636]
    telling_large = [0.7151172032884284, 0.5116969671872764, 0.32490054966649434, 0.1826733677529661, 0.09084526782065479]
    check('erf telling values, first interval', max(abs(r[-1] - t) for r, t in zip(tables['erfSmallRows'], telling_small)), 2e-16)
    check('erf telling values, second interval', max(abs(r[-1] - t) for r, t in zip(tables['erfLargeRows'], telling_large)), 2e-16)
    first = tables['logGammaSmallRows'][0]
    # The rows carry Euler's constant rounded to double, 0.5772156649015329; the telling value
    # 0.5772156649015352 differs from it in the 15th digit.
    check('log-gamma first row ends in Euler\'s constant and 1', abs(first[-2] - 0.5772156649015352) + abs(first[-1] - 1.0), 3e-15)

    if os.path.exists(TYPED):
        check_typed_tables()

    with open(OUT, 'w') as out:
        out.write('// Generated by tests/dsp_routines/reference/special_function_tables.py; do not edit.\n')
        out.write('// Rows of polynomial coefficients, highest power first, fitted with mpmath.\n\n')
        out.write('#include "dsp_routines/SpecialFunctionTables.h"\n\nnamespace special_tables\n{\n')
        for name, rows in tables.items():
            out.write(table_text(name, rows) + '\n\n')
        out.write('} // namespace special_tables\n')

    if failures:
        sys.exit('failed: ' + ', '.join(failures))


def k_of(row, rows):
    return next(i for i, r in enumerate(rows) if r is row)


def format_output():
    # The tree's format check covers generated files too.
    subprocess.run(['clang-format', '-i', OUT], check=True)


if __name__ == '__main__':
    main()
    format_output()
