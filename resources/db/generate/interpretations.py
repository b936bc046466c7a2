#!/usr/bin/env python3
"""Writes the rows of table Interpretations (resources/db/Interpretations/*.tsv).

Run from the repository root: python3 resources/db/generate/interpretations.py
The output is kept in the repository; the build only reads it.

Short sources are written here whole. Where combinations are many (a point in a
sign or a house, a pair of points in aspect, a planet in a divisional chart), a
row is composed from authored atoms: a point's function and its easy and hard
expressions, a sign's manner, a house's field, a division's domain. French
articles contract ("à le" -> "au", "de les" -> "des").

In a text, "{m|f}" gives the masculine and the feminine variant (TextM/TextF,
TextME/TextFE); a row whose two variants are the same leaves the feminine
column empty (the build copies the masculine one). "%s" stands for the subject's
first name; the program elides "de %s" and "que %s" before a vowel.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from interp_atoms import *  # noqa: E402,F401,F403
from interp_texts import *  # noqa: E402,F401,F403
import interp_love  # noqa: E402
import interp_stars  # noqa: E402
import interp_local_space  # noqa: E402
import interp_mansions  # noqa: E402
import interp_progressions  # noqa: E402
import interp_returns  # noqa: E402
import interp_transit_texts as tt  # noqa: E402
import interp_timeline  # noqa: E402
import interp_degrees  # noqa: E402
import interp_extras  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "Interpretations")
GENDER = re.compile(r"\{([^{}|]*)\|([^{}|]*)\}")


ROMAN_VALUE = {"I": 1, "II": 2, "III": 3, "IV": 4, "V": 5, "VI": 6, "VII": 7, "VIII": 8, "IX": 9, "X": 10, "XI": 11,
               "XII": 12}
HOUSE_NUMBER = re.compile(r"\b(?:(the|The) (natal )?)?([Hh])ouse (1[0-2]|[1-9]|XII|XI|X|IX|VIII|VII|VI|V|IV|III|II|I)\b"
                          r"(?![.\d])")


def nth(n):
    return f"{n}{'th' if 11 <= n % 100 <= 13 else {1: 'st', 2: 'nd', 3: 'rd'}.get(n % 10, 'th')}"


def english_houses(text):
    """One way of writing a house in English prose: "the 9th house" (not "house IX", "house 9",
    "the natal house 4")."""
    def one(m):
        article, natal, h, number = m.group(1), m.group(2) or "", m.group(3), m.group(4)
        n = ROMAN_VALUE.get(number) or int(number)
        the = article or ("The" if h == "H" else "the")
        return f"{the} {natal}{nth(n)} house"
    return HOUSE_NUMBER.sub(one, text)


def variants(text):
    """The masculine and feminine forms of a text with {m|f} markers."""
    m = GENDER.sub(lambda g: g.group(1), text)
    f = GENDER.sub(lambda g: g.group(2), text)
    return m, f


def cell(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


class Source:
    def __init__(self, filename):
        self.filename = filename
        self.rows = []
        self.counters = set()
        self.keys = set()
        self.comments = {}
        # A source whose two text columns hold two lists may leave the first empty.
        self.empty_first_text = False

    def add(self, counter, fr, en, i1="", i2="", i3="", comment=None):
        assert counter not in self.counters, (self.filename, counter)
        if i1 or i2 or i3:
            assert (i1, i2, i3) not in self.keys, (self.filename, i1, i2, i3)
            self.keys.add((i1, i2, i3))
        self.counters.add(counter)
        if comment:
            self.comments[counter] = comment
        fm, ff = variants(fr)
        em, ef = variants(english_houses(en))
        for t in (fm, em):
            assert self.empty_first_text or t.strip(), (self.filename, counter)
            assert "{" not in t and "}" not in t, (self.filename, counter, t)
        self.rows.append((counter, i1, i2, i3, fm, ff if ff != fm else "", em, ef if ef != em else ""))

    def write(self, name=None):
        path = os.path.join(OUT, (name or self.filename) + ".tsv")
        # The comment columns only where a source has comments, so other files stay as they were.
        extra = ["Comment", "CommentE"] if self.comments else []
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\t".join(["filename", "compteur", "I1", "I2", "I3", "TextM", "TextF", "TextME", "TextFE"] + extra) +
                    "\n")
            for counter, i1, i2, i3, fm, ff, em, ef in self.rows:
                cells = [self.filename, str(counter), i1, i2, i3] + [cell(x) for x in (fm, ff, em, ef)]
                if extra:
                    cells += [cell(x) for x in self.comments.get(counter, ("", ""))]
                f.write("\t".join(cells) + "\n")


# ---- The indexes the program computes (analysis/AspectTexts.cpp, texts/DivisionalTextCounters.h) ----

def sign_house_index(point, position, kind):
    sign = 1 <= position <= 12
    if point in (13, 14):
        point = 12
    if point in (0, 1):
        if sign:
            return point * 12 + position - 1
        variant = {0: 2, 1: 3, 4: 3, 2: 1, 3: 1}[kind]
        return (position - 13) * 3 + (167 if point == 0 else 203) + variant
    if 2 <= point <= 12:
        return point * 12 + position - 1 if sign else (point - 2) * 12 + position + 227
    if point == 16 and sign:
        return position + 155
    return -1


def main():
    # Only the sources written here are replaced: the folder also holds sources kept by hand.
    os.makedirs(OUT, exist_ok=True)
    for source in build_sources():
        source.write()


def build_sources():
    return [divers(), elements(), maisons(), dominantespla(), signes(), oldinterp1(), aspects(), lunaison(), dc(),
            dashas(), interp_love.retrog(Source, KEY), interp_love.erotique(Source, SIGN_KEY),
            interp_progressions.luneprog(Source, SIGN_KEY, ROMAN), transits(), syn2(), karma(), rs_2003(),
            interp_timeline.inhouse(interp_returns.interps(Source)), interp_returns.rssyn(Source),
            interp_stars.stars(Source), interp_degrees.degrees(Source),
            with_extras(interp_local_space.astrogeo(Source, KEY), interp_extras.ASTROGEO), interp_mansions.demeures(Source)]


def with_extras(s, rows):
    for counter, i1, i2, i3, fr, en in rows:
        s.add(counter, fr, en, i1, i2, i3)
    return s


# ---- Short sources, written whole ----

def divers():
    s = Source("divers")
    for counter, keys, fr, en in DIVERS:
        s.add(counter, fr, en, *keys)
    return s


def elements():
    s = Source("elements")
    for e, (fr, en) in enumerate(ELEMENT_TEXTS):
        s.add(e, fr, en)
    return s


def maisons():
    s = Source("maisons")
    for h in range(1, 13):
        fr, en = DOMINANT_HOUSE_TEXTS[h - 1]
        s.add(h, fr, en, ROMAN[h])
    return s


def dominantespla():
    s = Source("dominantespla")
    n = 1
    for p in SIGNIFICATOR_POINTS:
        # The nodes always read as positive.
        for polarity in ("+" if p in (10, 11) else "+-"):
            fr, en = SIGNIFICATOR_TEXTS[(p, polarity)]
            s.add(n, fr, en, KEY[p], "", polarity)
            n += 1
    return s


def signes():
    s = Source("signes")
    # The Sun in the signs (counter = sign) and in the houses (by the nature of the Sun).
    for sign in range(1, 13):
        fr, en = point_in_sign(0, sign)
        s.add(sign_house_index(0, sign, 0) + 1, fr, en, "Soleil", "", SIGN_KEY[sign])
    for h in range(1, 13):
        for kind, tone in ((2, 1), (0, 2), (1, 3)):
            fr, en = point_in_house(0, h, tone)
            s.add(sign_house_index(0, h + 12, kind) + 1, fr, en, "Soleil", str(tone), ROMAN[h])
    # The ruler of the Ascendant in a sign.
    s.add(500, *RULER_INTRO, "Intro1")
    for sign in range(1, 13):
        fr, en = RULER_IN_SIGN[sign - 1]
        s.add(500 + sign, fr, en, SIGN_KEY[sign])
    return s


def oldinterp1():
    s = Source("oldinterp1")
    for p in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12):
        for sign in range(1, 13):
            fr, en = point_in_sign(p, sign)
            # The Moon-sign page finds the Moon by its keys, the other pages by counter.
            keys = (KEY[1], "Rien", SIGN_KEY[sign]) if p == 1 else ()
            s.add(sign_house_index(p, sign, 0), fr, en, *keys)
        if p == 1:
            for h in range(1, 13):
                for kind, tone in ((2, 1), (0, 2), (1, 3)):
                    fr, en = point_in_house(1, h, tone)
                    s.add(sign_house_index(1, h + 12, kind), fr, en)
        else:
            for h in range(1, 13):
                fr, en = point_in_house(p, h, 0)
                s.add(sign_house_index(p, h + 12, 0), fr, en)
    for sign in range(1, 13):
        fr, en = point_in_sign(16, sign)
        s.add(sign_house_index(16, sign, 0), fr, en)
    # The Sun-sign page: the Sun in each sign, by its keys.
    for sign in range(1, 13):
        fr, en = point_in_sign(0, sign)
        s.add(1999 + sign, fr, en, KEY[0], "Rien", SIGN_KEY[sign])
    # Chiron and the asteroids, by their keys.
    n = 1000
    for p in (18, 19, 20, 21, 22):
        for sign in range(1, 13):
            fr, en = point_in_sign(p, sign)
            s.add(n, fr, en, KEY[p], "", SIGN_KEY[sign])
            n += 1
        for h in range(1, 13):
            fr, en = point_in_house(p, h, 0)
            s.add(n, fr, en, KEY[p], "", ROMAN[h])
            n += 1
    return s


def aspect_pairs():
    """The pairs (lower point, higher point) whose text the natal pages can ask for."""
    pairs = []
    seen = set()
    for p in range(0, 15):
        for q in range(p + 1, 23):
            if q == 11 or (p, q) == (10, 11):
                continue
            keys = (KEY[p], KEY[q])
            if keys[0] == keys[1] or keys in seen:
                continue
            seen.add(keys)
            pairs.append((p, q))
    return pairs


def aspects():
    s = Source("Aspects")
    n = 1
    for p, q in aspect_pairs():
        for polarity in "+-":
            fr, en = aspect_text(p, q, polarity)
            s.add(n, fr, en, KEY[p], polarity, KEY[q], comment=tt.aspect_comment(p, q))
            n += 1
    # The same pairs read in a chart derived from the birth chart, each kind with its own
    # subject: "Rs" a return, "Tr" a transit, "Pd" a progression or a direction (the period).
    for p, q in aspect_pairs():
        for polarity in "+-":
            fr, en = tt.transit_aspect(p, q, polarity, "Rs")
            s.add(n, fr, en, KEY[p], "Rs" + polarity, KEY[q], comment=tt.aspect_comment(p, q))
            n += 1
    interp_returns.add_return_aspects(s)
    for prefix in ("Tr", "Pd"):
        n = max(s.counters) + 1
        for p, q in aspect_pairs():
            for polarity in "+-":
                fr, en = tt.transit_aspect(p, q, polarity, prefix)
                s.add(n, fr, en, KEY[p], prefix + polarity, KEY[q], comment=tt.aspect_comment(p, q))
                n += 1
        interp_returns.add_return_aspects(s, prefix)
    return s


def transits():
    """Counter r * 12 + house - 1 for the points in the houses (the Black Moon as
    r = 11), so that the month calendar reads them by number."""
    s = Source("Transits")
    for r, p in [(p, p) for p in range(0, 11)] + [(11, 12)]:
        for h in range(1, 13):
            fr, en = tt.transit_in_house(p, h)
            s.add(r * 12 + h - 1, fr, en, KEY[p], "Rien", ROMAN[h])
    for p in (7, 8, 9):
        for sign in range(1, 13):
            fr, en = tt.transit_in_sign(p, sign)
            s.add(200 + (p - 7) * 12 + sign, fr, en, KEY[p], "", SIGN_KEY[sign])
    for p in range(2, 10):
        fr, en = tt.transit_retrograde(p)
        s.add(300 + p, fr, en, KEY[p], "Retrog", "")
    s.add(400, *tt.TRANSITS_INTRO, "intro", "intro", "intro")
    return s


def syn2():
    """The pair texts by the numbering of texts/InterpAspects.cpp (13..103, 127 the
    introduction), the planets by their keys."""
    s = Source("syn2")
    bases = [13, 25, 36, 46, 55, 63, 69, 75, 80, 84, 87, 89, 90]
    done = set()
    for a in range(0, 13):
        for b in range(a, 13):
            n = 103 if (a, b) == (5, 12) else bases[a] + b
            if n in done:
                continue
            done.add(n)
            fr, en = tt.syn_pair(a, b)
            s.add(n, fr, en)
    s.add(127, *tt.SYN_INTRO)
    n = 200
    for p in range(0, 13):
        if p == 11:
            continue
        fr, en = tt.syn_planet(p)
        s.add(n, fr, en, KEY[p], KEY[p], KEY[p])
        n += 1
    return with_extras(s, interp_extras.SYN2)


def karma():
    s = Source("karma")
    s.add(1, *tt.KARMA_INTRO, "Intro", "Intro", "Intro")
    n = 2
    for p in (0, 1, 2, 3, 4, 5, 6, 10, 11):
        for polarity in "+-":
            fr, en = tt.karma_lord(p, polarity)
            s.add(n, fr, en, KEY[p], polarity, KEY[p])
            n += 1
    for h in range(1, 13):
        fr, en = tt.karma_house(h)
        s.add(100 + h, fr, en, ROMAN[h], "+", ROMAN[h])
    return s


def rs_2003():
    s = Source("rs_2003")
    n = 1
    for d in sorted(DIVISION):
        short, skt, about, aboutE = DIVISION[d]
        for verdict, (fr, en) in tt.VERDICT.items():
            s.add(n, fr.format(chart=f"la carte {short} ({skt})", about=about),
                  en.format(chartE=f"the {short} chart ({skt})", aboutE=aboutE), short, verdict, short)
            n += 1
    n = 3001
    for d in sorted(DIVISION):
        short, skt, about, aboutE = DIVISION[d]
        for verdict, (fr, en) in tt.RETURN_VERDICT.items():
            s.add(n, fr.format(chart=f"la carte {short} ({skt})", about=about),
                  en.format(chartE=f"the {short} chart ({skt})", aboutE=aboutE), short, "Rs" + verdict, short)
            n += 1
    interp_returns.add_leading_planets(s)
    interp_returns.add_interpretation_rows(s, DIVISION, ROMAN, HOUSE)
    return s


def lunaison():
    s = Source("lunaison")
    n = 1
    for k, fr, en in LUNATION_TEXTS:
        s.add(n, fr, en, k, k, k)
        n += 1
    s.add(n, *LUNAR_DAY_INTRO, "Intro", "Intro", "Intro")
    n += 1
    for day in range(1, 29):
        fr, en = LUNAR_DAYS[day - 1]
        s.add(100 + day, fr, en, "Jour", str(day))
    for m in range(1, 29):
        fr, en = LUNAR_MANSIONS[m - 1]
        s.add(200 + m, fr, en, "Demeure", str(m))
    return s


def dashas():
    s = Source("dashas")
    s.add(1, *DASHA_INTRO, "intro", "intro", "intro")
    n = 2
    for p in (0, 1, 2, 3, 4, 5, 6, 10, 11):
        for polarity in "+-":
            fr, en = DASHA_LORDS[(p, polarity)]
            s.add(n, fr, en, KEY[p], polarity, KEY[p])
            n += 1
    for h in range(1, 13):
        fr, en = DASHA_HOUSES[h - 1]
        s.add(100 + h, fr, en, ROMAN[h], ROMAN[h], ROMAN[h])
    return s


def dc():
    s = Source("dc")
    for counter, fr, en in dc_rows():
        s.add(counter, fr, en)
    return s


if __name__ == "__main__":
    main()
