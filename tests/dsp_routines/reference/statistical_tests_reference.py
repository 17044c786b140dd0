#!/usr/bin/python3
"""Writes tests/dsp_routines/fixtures/StatisticalTestsFixtures.h: seeded float data for the
regression, Grubbs, Levene and goodness-of-fit routines, and mpmath evaluations of the library's
own definitions of every test statistic and p-value (its two-sided binomial doubles one tail, its
Grubbs p-value is scaled by 2n, its large-sample t test caps the degrees of freedom). Inputs are
rounded to float first, as the routines see them.

Run with Debian's Python: /usr/bin/python3 tests/dsp_routines/reference/statistical_tests_reference.py
"""
import os
import subprocess

import mpmath as mp
import numpy as np

mp.mp.dps = 40
OUT = os.path.join(os.path.dirname(__file__), '..', 'fixtures', 'StatisticalTestsFixtures.h')
FLT_MIN = mp.mpf(float(np.finfo(np.float32).tiny))


def f32(v):
    return float(np.float32(v))


def d(v):
    return repr(float(v))


def f(v):
    text = repr(f32(v))
    return text + ('f' if ('.' in text or 'e' in text or 'inf' in text) else '.0f')


def b(v):
    return 'true' if v else 'false'


def float_array(name, values):
    return [f'constexpr float {name}[] = {{ ' + ', '.join(f(v) for v in values) + ' };']


def double_array(name, values):
    return [f'constexpr double {name}[] = {{ ' + ', '.join(d(v) for v in values) + ' };']


def beta_i(x, a, bb):
    x = mp.mpf(x)
    if x <= 0:
        return mp.mpf(0)
    if x >= 1:
        return mp.mpf(1)
    return mp.betainc(a, bb, 0, x, regularized=True)


def symmetric_beta_i(t, nu):
    """I_y (nu / 2, nu / 2) with y = 0.5 - 0.5 t / sqrt (t^2 + nu): the upper tail of Student's t.
    mpmath's hypergeometric series stalls for huge nu, so those integrate the t density."""
    if nu <= 10 ** 4:
        return beta_i(mp.mpf(0.5) - t / (2 * mp.sqrt(t * t + nu)), nu / 2, nu / 2)
    log_scale = mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(mp.sqrt(nu * mp.pi))
    density = lambda s: mp.exp(log_scale - (nu + 1) / 2 * mp.log1p(s * s / nu))
    return mp.quad(density, [t, t + 10, mp.inf])


def gamma_p(a, x):
    x = mp.mpf(x)
    if x <= 0:
        return mp.mpf(0)
    return mp.gammainc(a, 0, x, regularized=True)


def mean(xs):
    return mp.fsum(xs) / len(xs)


def variance(xs):
    if len(xs) < 2:
        return mp.mpf(0)
    m = mean(xs)
    return mp.fsum((x - m) ** 2 for x in xs) / (len(xs) - 1)


def median(xs):
    s = sorted(xs)
    h = len(s) // 2
    return s[h] if len(s) % 2 else (s[h - 1] + s[h]) / 2


# Multiple regression: exact least squares on the float data.
def regression_case(seed, count, n, noise):
    rng = np.random.RandomState(seed)
    X = [[f32(v) for v in rng.uniform(-2.0, 2.0, count)] for _ in range(n)]
    truth = rng.uniform(-3.0, 3.0, n + 1)
    y = [f32(truth[0] + sum(truth[j + 1] * X[j][i] for j in range(n)) + noise * rng.standard_normal())
         for i in range(count)]
    order = n + 1
    rows = [[mp.mpf(1)] + [mp.mpf(X[j][i]) for j in range(n)] for i in range(count)]
    A = mp.matrix(order, order)
    rhs = mp.matrix(order, 1)
    for r, yi in zip(rows, y):
        for j in range(order):
            rhs[j] += r[j] * yi
            for k in range(order):
                A[j, k] += r[j] * r[k]
    V = A ** -1
    c = V * rhs
    residuals = [yi - mp.fsum(c[j] * r[j] for j in range(order)) for r, yi in zip(rows, y)]
    ratio = variance(residuals) / variance([mp.mpf(v) for v in y])
    df_res = count - order
    s2 = mp.fsum(e ** 2 for e in residuals) / df_res
    std_err = [mp.sqrt(V[j, j] * s2) for j in range(order)]
    criterion = -mp.log(ratio) - mp.mpf(2 * order) / count
    if n > 0:
        f_p = beta_i(ratio, mp.mpf(df_res) / 2, mp.mpf(n) / 2)
        f_stat = (1 - ratio) * df_res / (ratio * n)
    else:
        f_p, f_stat = 0, 3.4028234663852886e38
    return dict(count=count, n=n, X=[v for row in X for v in row], y=y, coefs=[c[j] for j in range(order)],
                residuals=residuals, std_err=std_err, r2=1 - ratio, criterion=criterion, f_p=f_p, f_stat=f_stat)


def t_test(mu, na, mean_a, var_a, one_sided, nb, mean_b, var_b):
    mu, mean_a, var_a, mean_b, var_b = (mp.mpf(f32(v)) for v in (mu, mean_a, var_a, mean_b, var_b))
    na = max(na, 2)
    sa = max(var_a, FLT_MIN)
    if nb < 1:
        nu = mp.mpf(na - 1)
        effect = (mean_a - mu) / mp.sqrt(sa)
        t = mp.sqrt(na) * effect
    else:
        nb = max(nb, 2)
        sb = max(var_b, FLT_MIN)
        nu = mp.mpf(na + nb - 2)
        effect = (mean_a - mean_b - mu) * mp.sqrt(nu / ((na - 1) * sa + (nb - 1) * sb))
        t = mp.sqrt(mp.mpf(na * nb) / (na + nb)) * effect
    nu = min(nu, mp.mpf(10) ** 6)
    certain = abs(t) >= mp.mpf(f32(28963.094)) * nu
    if one_sided:
        p = (0 if t > 0 else 1) if certain else symmetric_beta_i(t, nu)
    else:
        p = 0 if certain else 2 * symmetric_beta_i(abs(t), nu)
    return p, effect, t


def grubbs_case(name, xs):
    n = len(xs)
    m = mean([mp.mpf(v) for v in xs])
    var = variance([mp.mpf(v) for v in xs])
    dev = [abs(v - m) for v in xs]
    index = max(range(n), key=lambda i: (dev[i], -i))
    g = (xs[index] - m) ** 2 * n
    t = mp.sqrt((n - 2) * g / (var * (n - 1) ** 2 - g))
    nu = min(n - 2, 10 ** 6)
    p = symmetric_beta_i(t, mp.mpf(nu)) * 2 * n
    return dict(name=name, x=xs, index=index, mean=m, variance=var, p=p)


def levene(xs, ys, one_sided, use_median):
    def deviations(vs):
        vs = [mp.mpf(v) for v in vs]
        centre = median(vs) if use_median else mean(vs)
        return [abs(v - centre) for v in vs]
    a, bb = deviations(xs), deviations(ys)
    return t_test(0, len(a), mean(a), variance(a), one_sided, len(bb), mean(bb), variance(bb))[0]


def variance_test(v1, c1, v2, c2, one_sided):
    v1, v2 = mp.mpf(f32(v1)), mp.mpf(f32(v2))
    df1 = max(c1 - 1, 1)
    if c2 < 1:
        if v2 < FLT_MIN:
            tiny = v1 < FLT_MIN
            return (0.5 if tiny else 0) if one_sided else (1 if tiny else 0)
        below = gamma_p(mp.mpf(df1) / 2, v1 * df1 / 2 / v2)
        return 1 - below if one_sided else (2 * below if 2 * below <= 1 else 2 - 2 * below)
    df2 = max(c2 - 1, 1)
    if v1 < FLT_MIN and v2 < FLT_MIN:
        return 0.5 if one_sided else 1
    upper = beta_i(v2 * df2 / (v1 * df1 + v2 * df2), mp.mpf(df2) / 2, mp.mpf(df1) / 2)
    if one_sided:
        return upper
    t = upper if v1 > v2 else beta_i(v1 * df1 / (v1 * df1 + v2 * df2), mp.mpf(df1) / 2, mp.mpf(df2) / 2)
    return 2 * t if 2 * t <= 1 else 2 - 2 * t


def chi_square_case(observed, expected, ddof, yates):
    so, se = mp.fsum(observed), mp.fsum(expected)
    rescaled = [so / se * e for e in expected]
    if yates:
        x = mp.fsum((abs(o - e) - mp.mpf(0.5)) ** 2 / e for o, e in zip(observed, rescaled))
    else:
        x = mp.fsum((o - e) ** 2 / e for o, e in zip(observed, rescaled))
    df = max(len(observed) - ddof, 1)
    return dict(observed=observed, expected=expected, ddof=ddof, yates=yates, rescaled=rescaled,
                p=1 - gamma_p(mp.mpf(df) / 2, x / 2), statistic=x)


def binomial(p, k, n, one_sided):
    p = mp.mpf(f32(p))
    if k > n:
        return 0
    if one_sided:
        return 1 if k <= 0 else beta_i(p, k, n - k + 1)
    if k > f32(f32(n) * p):
        t = beta_i(p, k, n - k + 1)
    elif k == n:
        return 1
    else:
        t = beta_i(1 - p, n - k, k + 1)
    return 1 if 2 * t > 1 else 2 * t


def main():
    lines = ['#pragma once', '',
             '// Generated by tests/dsp_routines/reference/statistical_tests_reference.py; do not edit.', '',
             'namespace statistical_test_fixtures', '{']

    # --- multiple regression
    regressions = [regression_case(11, 12, 0, 0.5), regression_case(12, 25, 1, 0.3), regression_case(13, 40, 3, 0.8),
                   regression_case(14, 200, 2, 1.5), regression_case(15, 9, 4, 0.2)]
    lines += ['struct RegressionCase', '{', '    int count, n;', '    const float* X;', '    const float* y;',
              '    const double* coefs;', '    const double* residuals;', '    const double* stdErr;',
              '    double r2, criterion, fP, fStatistic;', '};', '']
    for i, r in enumerate(regressions):
        lines += float_array(f'regression{i}X', r['X'] or [0.0])
        lines += float_array(f'regression{i}Y', r['y'])
        lines += double_array(f'regression{i}Coefs', r['coefs'])
        lines += double_array(f'regression{i}Residuals', r['residuals'])
        lines += double_array(f'regression{i}StdErr', r['std_err'])
    lines += ['', 'constexpr RegressionCase regressionCases[] = {']
    for i, r in enumerate(regressions):
        lines.append(f'    {{ {r["count"]}, {r["n"]}, regression{i}X, regression{i}Y, regression{i}Coefs, '
                     f'regression{i}Residuals, regression{i}StdErr, {d(r["r2"])}, {d(r["criterion"])}, '
                     f'{d(r["f_p"])}, {d(r["f_stat"])} }},')
    lines += ['};', '']

    # --- Student t test
    t_cases = [
        (0.0, 10, 0.4, 1.0, False, 0, 0.0, 0.0), (0.0, 10, 0.4, 1.0, True, 0, 0.0, 0.0),
        (0.0, 10, -0.4, 1.0, True, 0, 0.0, 0.0), (1.5, 30, 2.1, 0.7, False, 0, 0.0, 0.0),
        (0.0, 12, 5.0, 2.0, False, 15, 4.0, 3.0), (0.0, 12, 5.0, 2.0, True, 15, 4.0, 3.0),
        (0.5, 8, 1.0, 0.25, True, 5, 1.2, 0.5), (0.0, 1, 3.0, 1.0, False, 0, 0.0, 0.0),
        (0.0, 2, 3.0, 1.0, False, 0, 0.0, 0.0), (0.0, 1, 3.0, 0.0, False, 1, 1.0, 0.0),
        (0.0, 400, 0.1, 1.0, False, 300, 0.0, 1.2), (0.0, 3000000, 0.001, 1.0, False, 0, 0.0, 0.0),
        (0.0, 5, 1e4, 1e-6, True, 0, 0.0, 0.0), (0.0, 5, -1e4, 1e-6, True, 0, 0.0, 0.0),
        (0.0, 5, 1e4, 1e-6, False, 0, 0.0, 0.0), (0.0, 4, 2.0, 1.0, True, 4, 2.0, 1.0),
    ]
    lines += ['struct TTestCase', '{', '    float mu;', '    int na;', '    float meanA, varA;', '    bool oneSided;',
              '    int nb;', '    float meanB, varB;', '    double p, effect, t;', '};', '',
              'constexpr TTestCase tTestCases[] = {']
    for c in t_cases:
        p, effect, t = t_test(*c)
        mu, na, ma, va, one, nb, mb, vb = c
        lines.append(f'    {{ {f(mu)}, {na}, {f(ma)}, {f(va)}, {b(one)}, {nb}, {f(mb)}, {f(vb)}, {d(p)}, {d(effect)}, {d(t)} }},')
    lines += ['};', '']

    # --- Grubbs
    rng = np.random.RandomState(21)
    grubbs = [grubbs_case('three', [1.0, 2.0, 4.0]),
              grubbs_case('withOutlier', [f32(v) for v in rng.standard_normal(20)] + [5.0]),
              grubbs_case('negativeOutlier', [-7.5] + [f32(v) for v in rng.normal(1.0, 2.0, 9)]),
              grubbs_case('noOutlier', [f32(v) for v in rng.uniform(0.0, 1.0, 50)])]
    lines += ['struct GrubbsCase', '{', '    int n;', '    const float* x;', '    int index;',
              '    double mean, variance, p;', '};', '']
    for g in grubbs:
        lines += float_array(f'grubbs_{g["name"]}', g['x'])
    lines += ['', 'constexpr GrubbsCase grubbsCases[] = {']
    for g in grubbs:
        lines.append(f'    {{ {len(g["x"])}, grubbs_{g["name"]}, {g["index"]}, {d(g["mean"])}, {d(g["variance"])}, {d(g["p"])} }},')
    lines += ['};', '']

    # --- variance test
    variance_cases = [(2.0, 10, 2.0, 10, False), (2.0, 10, 2.0, 10, True), (3.0, 10, 1.5, 12, False),
                      (3.0, 10, 1.5, 12, True), (1.5, 12, 3.0, 10, False), (1.5, 12, 3.0, 10, True),
                      (1.0, 1, 4.0, 2, False), (0.0, 5, 1.0, 5, True), (1.0, 5, 0.0, 5, False),
                      (2.0, 8, 2.0, 0, False), (2.0, 8, 2.0, 0, True), (0.5, 20, 2.0, 0, False),
                      (6.0, 20, 2.0, 0, False), (6.0, 20, 2.0, -3, True), (1.0, 1, 1.0, 0, True),
                      (0.0, 9, 0.0, 0, True), (0.0, 9, 0.0, 0, False), (1.0, 9, 0.0, 0, True), (1.0, 9, 0.0, 0, False),
                      (0.0, 9, 0.0, 4, True), (0.0, 9, 0.0, 4, False)]
    lines += ['struct VarianceCase', '{', '    float variance1;', '    int count1;', '    float variance2;',
              '    int count2;', '    bool oneSided;', '    double p;', '};', '', 'constexpr VarianceCase varianceCases[] = {']
    for v1, c1, v2, c2, one in variance_cases:
        lines.append(f'    {{ {f(v1)}, {c1}, {f(v2)}, {c2}, {b(one)}, {d(variance_test(v1, c1, v2, c2, one))} }},')
    lines += ['};', '']

    # --- Levene / Brown-Forsythe
    rng = np.random.RandomState(31)
    lev_x = [f32(v) for v in rng.normal(0.0, 1.0, 24)]
    lev_y = [f32(v) for v in rng.normal(3.0, 2.0, 17)]
    lines += float_array('leveneX', lev_x) + float_array('leveneY', lev_y)
    lines += ['', 'struct LeveneCase', '{', '    bool oneSided, useMedian;', '    double p;', '};', '',
              'constexpr LeveneCase leveneCases[] = {']
    for one in (False, True):
        for use_median in (False, True):
            lines.append(f'    {{ {b(one)}, {b(use_median)}, {d(levene(lev_x, lev_y, one, use_median))} }},')
    lines += ['};', '']

    # --- chi-square goodness of fit
    chi = [chi_square_case([16.0, 18.0, 16.0, 14.0, 12.0, 12.0], [1.0, 1.0, 1.0, 1.0, 1.0, 1.0], 1, False),
           chi_square_case([16.0, 18.0, 16.0, 14.0, 12.0, 12.0], [1.0, 1.0, 1.0, 1.0, 1.0, 1.0], 1, True),
           chi_square_case([30.0, 14.0, 34.0, 45.0, 57.0, 20.0], [20.0, 20.0, 30.0, 40.0, 60.0, 30.0], 1, False),
           chi_square_case([30.0, 14.0, 34.0, 45.0, 57.0, 20.0], [20.0, 20.0, 30.0, 40.0, 60.0, 30.0], 3, True),
           chi_square_case([10.2, 9.9, 10.1], [10.0, 10.0, 10.0], 1, True),
           chi_square_case([5.0, 7.0], [0.4, 0.6], 5, False)]
    lines += ['struct ChiSquareCase', '{', '    int count;', '    const float* observed;', '    const float* expected;',
              '    int ddof;', '    bool yates;', '    const double* rescaled;', '    double p, statistic;', '};', '']
    for i, c in enumerate(chi):
        lines += float_array(f'chiObserved{i}', c['observed']) + float_array(f'chiExpected{i}', c['expected'])
        lines += double_array(f'chiRescaled{i}', c['rescaled'])
    lines += ['', 'constexpr ChiSquareCase chiSquareCases[] = {']
    for i, c in enumerate(chi):
        lines.append(f'    {{ {len(c["observed"])}, chiObserved{i}, chiExpected{i}, {c["ddof"]}, {b(c["yates"])}, '
                     f'chiRescaled{i}, {d(c["p"])}, {d(c["statistic"])} }},')
    lines += ['};', '']

    # --- binomial
    binomial_cases = [(0.5, 5, 10, False), (0.5, 10, 10, True), (0.5, 11, 10, True), (0.5, 11, 10, False),
                      (0.3, 7, 20, False), (0.3, 7, 20, True), (0.3, 2, 20, False), (0.3, 2, 20, True),
                      (0.9, 15, 20, False), (0.01, 3, 100, False), (0.01, 3, 100, True), (0.25, 0, 12, False),
                      (0.25, 0, 12, True), (0.25, 3, 12, False), (1.0, 12, 12, False), (0.6, 12, 12, False),
                      (0.5, 600, 1000, False), (0.5, 470, 1000, True)]
    lines += ['struct BinomialCase', '{', '    float p;', '    int k, n;', '    bool oneSided;', '    double value;', '};', '',
              'constexpr BinomialCase binomialCases[] = {']
    for p, k, n, one in binomial_cases:
        lines.append(f'    {{ {f(p)}, {k}, {n}, {b(one)}, {d(binomial(p, k, n, one))} }},')
    lines += ['};', '']

    # --- normal distribution
    normal_cases = [(0.0, 0.0, 1.0), (1.0, 0.0, 1.0), (-1.96, 0.0, 1.0), (2.5, 1.0, 0.5), (-3.0, 2.0, 1.5),
                    (8.0, 0.0, 1.0), (-8.0, 0.0, 1.0), (12.0, 0.0, 1.0), (-12.0, 0.0, 1.0), (105.0, 100.0, 15.0),
                    (0.3, 0.3, 2.0), (1e-3, 0.0, 1e-4)]
    lines += ['struct NormalCase', '{', '    float x, mean, sd;', '    double cdf, sf;', '};', '',
              'constexpr NormalCase normalCases[] = {']
    for x, m, s in normal_cases:
        z = (mp.mpf(f32(x)) - mp.mpf(f32(m))) / mp.mpf(f32(s))
        lines.append(f'    {{ {f(x)}, {f(m)}, {f(s)}, {d(mp.ncdf(z))}, {d(mp.ncdf(-z))} }},')
    lines += ['};', '']

    interval_cases = [(0.0, 1.0, 0.95), (10.0, 2.0, 0.5), (-3.0, 0.5, 0.99), (1.0, 3.0, 0.0), (0.0, 1.0, 0.999999)]
    lines += ['struct IntervalCase', '{', '    float mean, sd, level;', '    double lower, upper;', '};', '',
              'constexpr IntervalCase intervalCases[] = {']
    for m, s, level in interval_cases:
        q = mp.mpf(f32((f32(level) + 1.0) * 0.5))
        z = mp.sqrt(2) * mp.erfinv(2 * q - 1)
        lines.append(f'    {{ {f(m)}, {f(s)}, {f(level)}, {d(f32(m) - z * f32(s))}, {d(f32(m) + z * f32(s))} }},')
    lines += ['};', '} // namespace statistical_test_fixtures', '']

    with open(OUT, 'w') as out:
        out.write('\n'.join(lines))


def format_output():
    # The tree's format check covers generated files too.
    subprocess.run(['clang-format', '-i', OUT], check=True)


if __name__ == '__main__':
    main()
    format_output()
