"""Texts of the solar and lunar return pages: "interps" (the return read alone:
introduction, houses brought forward, the rising sign, a planet of the return in
a house), "rs_2003" (a leading planet of the return, positive or negative), the
"Rs+"/"Rs-" aspect texts of source "Aspects", and "rssyn" (the numbered texts of
the synthesis of a return over the birth chart). Keys are French in both
editions; "%s" is the subject's first name, "{m|f}" the two variants."""

from interp_atoms import KEY, POINT, ROMAN, SIGN, HOUSE, SIGN_KEY, cap, de_
from interp_transit_texts import SYN_E, syn_verb

# The period a return covers: a year for a solar return, a month for a lunar one.
PERIOD = ("la période de cette révolution", "the period of this return")
# The "Rs" aspect texts are read by every chart derived from the birth chart
# (returns, transits, progressions): they speak of the period, not of a return.
SPAN = ("cette période", "this period")

INTRO = ("La révolution décrit le climat de la période qui s'ouvre pour %s : une année pour la révolution solaire, "
         "un mois pour la révolution lunaire. Elle ne remplace pas le thème natal, elle dit ce qui s'y active. Les "
         "maisons mises en avant, le signe qui se lève et les planètes les plus engagées montrent où se porteront "
         "l'énergie et les événements.",
         "The return describes the climate of the period opening for %s: a year for a solar return, a month for a "
         "lunar one. It does not replace the birth chart; it says what is set in motion in it. The houses brought "
         "forward, the rising sign and the most engaged planets show where energy and events will turn.")


def bare(text):
    """An English noun phrase without its article, to follow a possessive."""
    return text.removeprefix("the ")


def house_plus(h):
    fr_field, en_field = HOUSE[h]
    return (f"Maison {ROMAN[h]} au premier plan : pendant {PERIOD[0]}, {fr_field} deviennent le terrain principal "
            f"de %s. Les occasions y viennent plus facilement et les efforts y portent.",
            f"House {ROMAN[h]} comes to the fore: during {PERIOD[1]}, {en_field} become %s's main ground. "
            f"Opportunities come more easily there and efforts pay off.")


def house_minus(h):
    fr_field, en_field = HOUSE[h]
    return (f"Maison {ROMAN[h]} sous tension : pendant {PERIOD[0]}, {fr_field} demandent à %s de la vigilance. "
            f"Retards ou désaccords y obligent à revoir ses positions avant d'avancer.",
            f"House {ROMAN[h]} under strain: during {PERIOD[1]}, {en_field} call for vigilance on %s's part. "
            f"Delays or disagreements there compel a review before moving on.")


def rising(sign):
    name, nameE, turn, turnE = SIGN[sign]
    return (f"Ascendant de la révolution en {name} : la période prend {turn}. C'est dans cet esprit que %s aborde "
            f"les situations nouvelles et se présente aux autres.",
            f"Return Ascendant in {nameE}: the period takes {turnE}. It is in this spirit that %s meets new "
            f"situations and shows {{him|her}}self to others.")


def planet_in_house(h, negative):
    fr_field, en_field = HOUSE[h]
    if negative:
        return (f"Une planète exigeante de la révolution se tient en maison {ROMAN[h]} ({fr_field}) : "
                f"%s y rencontre des épreuves qui demandent patience et prudence.",
                f"A demanding planet of the return stands in house {ROMAN[h]} ({en_field}): %s meets "
                f"trials there that call for patience and caution.")
    return (f"Une planète favorable de la révolution se tient en maison {ROMAN[h]} ({fr_field}) : "
            f"%s y trouve appuis et occasions.",
            f"A favourable planet of the return stands in house {ROMAN[h]} ({en_field}): %s finds "
            f"support and opportunities there.")


def interps(Source):
    s = Source("interps")
    s.add(1, *INTRO, "Intro")
    # A house's positive text comes first: a look-up by the house alone reads it.
    for h in range(1, 13):
        s.add(100 + h, *house_plus(h), ROMAN[h], "House+", ROMAN[h])
    for h in range(1, 13):
        s.add(200 + h, *house_minus(h), ROMAN[h], "House-", ROMAN[h])
    for sign in range(1, 13):
        s.add(300 + sign, *rising(sign), "Asc", "", SIGN_KEY[sign])
    # The page reads a planet's house by counter: 474 + house, 12 more when negative.
    for h in range(1, 13):
        s.add(474 + h, *planet_in_house(h, False))
        s.add(486 + h, *planet_in_house(h, True))
    return s


def leading(p, negative):
    a = POINT[p]
    if negative:
        return (f"{cap(a['name'])} compte parmi les astres forts de la révolution, dans un registre exigeant : "
                f"{a['fn']} {de_('%s')} est sous pression ; {a['neg']}. Mieux vaut avancer avec mesure.",
                f"{cap(a['nameE'])} is among the strong bodies of the return, in a demanding key: %s's {a['fnE']} "
                f"is put to the test; {a['negE']}. Moving with measure is wiser.")
    return (f"{cap(a['name'])} compte parmi les astres forts de la révolution : {a['fn']} {de_('%s')} est au premier "
            f"plan de la période, et {a['pos']}.",
            f"{cap(a['nameE'])} is among the strong bodies of the return: %s's {a['fnE']} leads the period, and "
            f"{a['posE']}.")


def add_leading_planets(s):
    """A leading planet of the return, by its key and "Positif" or "Négatif", numbered
    from 1001 after the divisional verdicts of the same source."""
    n = 1001
    for p in range(0, 13):
        for label, negative in (("Positif", False), ("Négatif", True)):
            s.add(n, *leading(p, negative), KEY[p], "", label)
            n += 1


RS_POINTS = tuple(range(0, 13)) + (16, 17)


def return_pairs():
    """The pairs (lower point, higher point) the return page can ask a text for:
    a point of the return with another, or with the same point of the birth chart."""
    pairs, seen = [], set()
    for i, p in enumerate(RS_POINTS):
        for q in RS_POINTS[i:]:
            keys = (KEY[p], KEY[q])
            if (p, q) == (10, 11) or keys in seen:
                continue
            seen.add(keys)
            pairs.append((p, q))
    return pairs


def return_aspect(p, q, polarity):
    a, b = POINT[p], POINT[q]
    if p == q:
        if polarity == "+":
            return (f"{cap(a['name'])} revient vers sa place natale : {a['fn']} {de_('%s')} retrouve "
                    f"son élan propre pendant {SPAN[0]} ; {a['pos']}.",
                    f"{cap(a['nameE'])} comes back to its natal place: %s's {a['fnE']} finds "
                    f"its own drive again during {SPAN[1]}; {a['posE']}.")
        return (f"{cap(a['name'])} défie sa place natale : {SPAN[0]} remet en question "
                f"{a['fn']} {de_('%s')} ; {a['neg']}.",
                f"{cap(a['nameE'])} challenges its natal place: %s's {a['fnE']} is "
                f"called into question during {SPAN[1]}; {a['negE']}.")
    if polarity == "+":
        return (f"Pendant {SPAN[0]}, {a['name']} et {b['name']} s'épaulent : {a['fn']} et {b['fn']} {de_('%s')} "
                f"vont dans le même sens. {cap(a['pos'])} ; {b['pos']}.",
                f"During {SPAN[1]}, {a['nameE']} and {b['nameE']} support each other: %s's {a['fnE']} and "
                f"{b['fnE']} pull the same way. {cap(a['posE'])}; {b['posE']}.")
    return (f"Pendant {SPAN[0]}, {a['name']} et {b['name']} se heurtent : {a['fn']} et {b['fn']} {de_('%s')} "
            f"tirent en sens contraires. {cap(a['neg'])} ; {b['neg']}. Le calme et le temps aident à les accorder.",
            f"During {SPAN[1]}, {a['nameE']} and {b['nameE']} clash: %s's {a['fnE']} and {b['fnE']} pull in "
            f"opposite directions. {cap(a['negE'])}; {b['negE']}. Calm and time help to reconcile them.")


def add_return_aspects(s, prefix="Rs"):
    """The aspect texts of a derived chart ("Rs" a return, "Tr" a transit, "Pd" a progression)
    for the pairs the pair texts leave out (a point on its own natal place), numbered after
    the others of the source."""
    n = max(s.counters) + 1
    for p, q in return_pairs():
        for polarity in "+-":
            if (KEY[p], prefix + polarity, KEY[q]) in s.keys:
                continue
            s.add(n, *return_aspect(p, q, polarity), KEY[p], prefix + polarity, KEY[q])
            n += 1


# ---- The synthesis of a return over the birth chart (numbered texts) ----

SYN_POINTS = tuple(range(0, 11))

SYN_INTRO = ("Cette synthèse compare le ciel de la révolution au thème de naissance de %s. Les planètes qui "
             "reçoivent un aspect marquant sont celles par lesquelles la période se vit ; les plus fortes d'entre "
             "elles sont décrites en premier. Les aspects entre planètes de la révolution et du thème natal disent "
             "ensuite comment ces forces s'accordent ou se contrarient.",
             "This synthesis compares the return chart with %s's natal chart. The planets that receive a major "
             "aspect are the ones through which the period is experienced; the strongest come first. The aspects "
             "between the return planets and the natal planets then show how these forces work together or "
             "against each other.")


def syn_leading(p):
    a = POINT[p]
    return (f"{cap(a['name'])} domine la révolution : plus que tout autre, {a['fn']} {de_('%s')} donne le ton de la "
            f"période. Les décisions et les événements marquants passent par {a['dom']}.",
            f"{cap(a['nameE'])} dominates the return: more than anything else, %s's {SYN_E[p]['fn']} "
            f"{syn_verb(p, 'sets')} the tone of the period. Decisions and major events turn on {SYN_E[p]['dom']}.")


def syn_engaged(p):
    a = POINT[p]
    return (f"{cap(a['name'])} est activé par la révolution : la période sollicite {a['dom']} {de_('%s')}, pour le "
            f"meilleur quand {a['pos']}, avec des efforts quand {a['neg']}.",
            f"The return activates {a['nameE']}: the period calls on %s's {bare(SYN_E[p]['dom'])}. It goes well "
            f"when {SYN_E[p]['pos']}, and is harder when {SYN_E[p]['neg']}.")


def syn_quiet(p):
    a = POINT[p]
    return (f"{cap(a['name'])} reste en retrait dans cette révolution : pour {a['dom']} {de_('%s')}, la période "
            f"suit son cours habituel, sans événement marquant.",
            f"{cap(a['nameE'])} stays in the background in this return: for %s's {bare(SYN_E[p]['dom'])}, the "
            f"period runs its usual course, with no major events.")


SUN_MOON = {
    12: ("Le Soleil et la Lune en conjonction : la période commence comme une nouvelle lune personnelle. %s sème "
         "pour un cycle neuf ; volonté et besoins vont dans le même sens.",
         "The Sun and the Moon in conjunction: the period opens like a personal New Moon. %s is sowing the seeds "
         "of a new cycle; will and needs pull in the same direction."),
    13: ("Le Soleil et la Lune en opposition : la période a la clarté d'une pleine lune. Ce qui a été préparé "
         "apparaît au grand jour ; %s doit accorder ses désirs avec ceux des autres.",
         "The Sun and the Moon in opposition: the period has the clarity of a Full Moon. What was prepared comes "
         "to light; %s has to reconcile {his|her} wishes with those of others."),
    14: ("Le Soleil et la Lune en aspect : la volonté et la sensibilité de %s dialoguent pendant toute la période ; "
         "l'équilibre entre vie publique et vie intime est un enjeu central.",
         "The Sun and the Moon in aspect: %s's will and feelings are in dialogue throughout the period; "
         "balancing public and private life is a central issue."),
}


def syn_pair(p, q):
    a, b = POINT[p], POINT[q]
    return (f"{cap(a['name'])} et {b['name']} en aspect : pendant la période, {a['fn']} et {b['fn']} {de_('%s')} "
            f"agissent ensemble. En harmonie, {a['pos']} ; en tension, {b['neg']}.",
            f"{cap(a['nameE'])} and {b['nameE']} in aspect: during the period, %s's {SYN_E[p]['fn']} and "
            f"{SYN_E[q]['fn']} work together. When the aspect is easy, {SYN_E[p]['pos']}; when it is hard, "
            f"{SYN_E[q]['neg']}.")


def rssyn(Source):
    s = Source("rssyn")
    for j in SYN_POINTS:
        s.add(j + 1, *syn_leading(j))
    for n, texts in SUN_MOON.items():
        s.add(n, *texts)
    position = 0
    for i in SYN_POINTS:
        for j in SYN_POINTS[i + 1:]:
            if position > 0:
                s.add(14 + position, *syn_pair(i, j))
            position += 1
    for j in SYN_POINTS:
        s.add(j + 69, *syn_engaged(j))
        s.add(j + 80, *syn_quiet(j))
    s.add(91, *SYN_INTRO)
    return s


# ---- The interpretation of a return by its lord of the year (rows of "rs_2003") ----

def add_interpretation_rows(s, divisions, roman, house):
    """The framing sentences of the return's interpretation, the divisional charts brought
    forward ("Focal", "Mitige"), the houses described ("Descriptif") and the natures of a
    planet ("Neutre", "Negatif", "Dusthanas"). Numbered from 2001."""
    n = 2001

    def add(fr, en, i1, i2="", i3=""):
        nonlocal n
        s.add(n, fr, en, i1, i2, i3)
        n += 1

    add("Analyse de la révolution de %s", "Analysis of the return of %s", "Comm_intro")
    add("Cette révolution solaire vaut pour l'année %d, jusqu'au %s.",
        "This solar return holds for the year %d, until %s.", "Commduree_a")
    add("Cette révolution lunaire vaut pour le mois %s, à partir du %s.",
        "This lunar return holds for the month %s, from %s.", "Comm_duree_")
    add("Cette lecture suit la tradition indienne : le maître de l'année (tri-rashi), les cartes divisionnaires "
        "où il se trouve fort ou faible, et les maisons que la révolution met en avant disent où se portera "
        "l'énergie de %s pendant la période.",
        "This reading follows the Indian tradition: the lord of the year (tri-rashi), the divisional charts in "
        "which it is strong or weak, and the houses the return brings forward say where %s's energy will turn "
        "during the period.", "Intro")
    add("Les cartes divisionnaires les plus sollicitées montrent les domaines où se concentrent les événements.",
        "The divisional charts most called upon show the fields where events gather.", "Focalisatio")
    for d in sorted(divisions):
        short, skt, about, aboutE = divisions[d]
        add(f"Pendant %t%, la carte {short} ({skt}) est très sollicitée : le domaine {about} passe au premier plan.",
            f"During %t%, the {short} chart ({skt}) is much called upon: the field of {aboutE} comes to the fore.",
            short, "Focal")
        add(f"Dans la carte {short} ({skt}), la planète est forte mais occupe une maison difficile : "
            f"le domaine {about} progresse, avec des réserves.",
            f"In the {short} chart ({skt}), the planet is strong but stands in a difficult house: matters "
            f"of {aboutE} move forward, with reservations.", short, "Mitige")
    add("Les maisons que l'année met en avant :", "The houses the year brings forward:", "Comm_influe")
    add("Concrètement, pour %s :", "In practice, for %s:", "Comm_concre")
    for h in range(1, 13):
        fr_field, en_field = house[h]
        add(f"la maison {roman[h]} est directement concernée : {fr_field} demandent une attention particulière",
            f"house {roman[h]} is directly concerned: {en_field} call for particular attention",
            roman[h], "Descriptif")
    add("Une seconde planète marque l'année de son empreinte.", "A second planet leaves its mark on the year.",
        "Comm_demeur")
    for p in range(0, 13):
        a = POINT[p]
        add(f"{cap(a['name'])} reste neutre dans la révolution : {a['fn']} {de_('%s')} suit son cours sans éclat.",
            f"{cap(a['nameE'])} stays neutral in the return: %s's {a['fnE']} follows its course quietly.",
            KEY[p], "", "Neutre")
        add(f"{cap(a['name'])} tombe dans une maison difficile de la révolution : {a['neg']}.",
            f"{cap(a['nameE'])} falls in a difficult house of the return: {a['negE']}.", KEY[p], "", "Negatif")
        add(f"{cap(a['name'])}, d'ordinaire favorable, occupe une maison difficile (6, 8 ou 12) : ses bienfaits "
            f"arrivent par des détours, et {a['neg']}.",
            f"{cap(a['nameE'])}, usually favourable, stands in a difficult house (6, 8 or 12): its gifts come by "
            f"roundabout ways, and {a['negE']}.", KEY[p], "Dusthanas", "Negatif")
