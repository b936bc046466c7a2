"""Authored texts of the transit, synastry, karmic and divisional-verdict
sources (Transits, syn2, karma, rs_2003) and the transit rows of "Aspects"."""
from interp_atoms import POINT, KEY, SIGN, SIGN_KEY, ROMAN, HOUSE, DIVISION, a_, cap, de_

# How long a transiting point stays in one house, as the reading should weigh it.
TRANSIT_SPAN = {
    0: ("environ un mois", "about a month"), 1: ("deux jours et demi", "two and a half days"),
    2: ("quelques semaines", "a few weeks"), 3: ("quelques semaines", "a few weeks"),
    4: ("un à deux mois", "one to two months"), 5: ("environ un an", "about a year"),
    6: ("deux ans et demi environ", "about two and a half years"), 7: ("près de sept ans", "nearly seven years"),
    8: ("plus de dix ans", "more than ten years"), 9: ("de longues années", "many years"),
    10: ("un an et demi environ", "about a year and a half"), 12: ("neuf mois environ", "about nine months"),
}


def transit_in_house(p, h):
    pt = POINT[p]
    field, fieldE = HOUSE[h]
    span, spanE = TRANSIT_SPAN[p]
    fr = (f"{cap(pt['name'])} traverse la maison {ROMAN[h]} natale pendant {span} : {pt['fn']} {de_('%s')} "
          f"s'exerce alors dans le domaine {de_(field)}. ")
    en = f"{cap(pt['nameE'])} moves through the natal house {h} for {spanE}: %s's {pt['fnE']} turns to {fieldE}. "
    if p in (1, 2, 3, 4):
        fr += "Un passage bref, qui colore les jours plus qu'il ne les change."
        en += "A brief passage that colours the days more than it changes them."
    elif p in (5, 6):
        fr += "Un cycle de fond : ce qui s'y engage maintenant porte sur plusieurs années."
        en += "A background cycle: what starts here now shapes the next few years."
    elif p == 0:
        fr += "Le domaine passe au premier plan et réclame attention et présence."
        en += "This area comes to the fore and calls for attention."
    else:
        fr += "Une étape de vie : le domaine se transforme en profondeur, lentement."
        en += "A stage of life: this area changes deeply and slowly."
    return fr, en


def transit_in_sign(p, sign):
    pt = POINT[p]
    s, sE, turn, turnE = SIGN[sign]
    fr = (f"{cap(pt['name'])} en transit en {s} marque une génération : {pt['fn']} de tous prend {turn}. "
          f"Chez %s, cette tonalité se vit surtout par la maison natale traversée.")
    en = (f"{cap(pt['nameE'])} transiting {sE} marks a generation: the collective {pt['fnE']} takes {turnE}. "
          f"For %s, this tone is felt mainly through the natal house it crosses.")
    return fr, en


def transit_retrograde(p):
    pt = POINT[p]
    fr = (f"{cap(pt['name'])} est rétrograde : {pt['fn']} se tourne vers l'intérieur. Pour %s, c'est le moment de "
          f"revoir, de corriger et de mûrir plutôt que de lancer.")
    en = (f"{cap(pt['nameE'])} is retrograde: {pt['fnE']} turns inward. For %s it is a time to review, correct and "
          f"ripen rather than to launch.")
    return fr, en


# The subject of a derived chart's aspect texts, by the key's prefix.
DERIVED_SUBJECT = {"Rs": ("La révolution", "The return"), "Tr": ("Le transit", "The transit"),
                   "Pd": ("Cette étape", "This stage")}


# How an easy or a tense aspect of a derived chart plays out; the pair picks one, so that a
# reading of many aspects does not repeat one formula.
EASY_TAILS = (
    ("le moment se prête aux décisions qui engagent ces deux fonctions.", "the moment suits decisions that involve both."),
    ("c'est un temps favorable pour avancer sur ce qui les réunit.",
     "it is a good time to move forward on what brings them together."),
    ("les initiatives qui les mettent ensemble en jeu trouvent un terrain facile.",
     "initiatives that call on both find easy ground."),
    ("ce qui demandait un effort se fait maintenant plus naturellement.", "what once took effort now comes more naturally."),
)
TENSE_TAILS = (
    ("la période demande de l'ajustement, et ce qui résiste montre ce qui doit changer.",
     "the period calls for adjustment, and what resists shows what must change."),
    ("mieux vaut ne rien forcer : la tension révèle ce qui demande à être revu.",
     "nothing should be forced: the strain shows what needs rethinking."),
    ("les frottements du moment indiquent où porter ses efforts.", "the friction of the moment shows where effort is needed."),
    ("la patience vaut mieux que l'épreuve de force, et la crise passée laisse plus de clarté.",
     "patience serves better than a trial of strength, and the crisis leaves more clarity behind."),
)


def transit_aspect(p, q, polarity, prefix):
    a, b = POINT[p], POINT[q]
    subject, subjectE = DERIVED_SUBJECT[prefix]
    tail, tailE = (EASY_TAILS if polarity == "+" else TENSE_TAILS)[(p * 7 + q) % 4]
    if polarity == "+":
        fr = (f"{subject} relie avec aisance {a['fn']} et {b['fn']} {de_('%s')}. {cap(a['pos'])} ; {tail}")
        en = (f"{subjectE} joins %s's {a['fnE']} and {b['fnE']} with ease. {cap(a['posE'])}; {tailE}")
    else:
        fr = (f"{subject} met en tension {a['fn']} et {b['fn']} {de_('%s')}. {cap(a['neg'])} ; {tail}")
        en = (f"{subjectE} puts %s's {a['fnE']} and {b['fnE']} under strain. {cap(a['negE'])}; {tailE}")
    return fr, en


def aspect_comment(p, q):
    return (f"{cap(POINT[p]['name'])} et {POINT[q]['name']}", f"{cap(POINT[p]['nameE'])} and {POINT[q]['nameE']}")


TRANSITS_INTRO = (
    "Les transits de %s se lisent sur le thème natal : les planètes lentes marquent les étapes de fond, les "
    "rapides les moments. Les périodes planétaires en cours disent quelles planètes parlent le plus fort.",
    "%s's transits are read against the natal chart: the slow planets mark the deep stages, the fast ones the "
    "moments. The planetary periods in force tell which planets speak loudest.")


# ---- Synastry (syn2) ----

# The English of a point as the synastry and the return's synthesis (rssyn) read it: its
# function after a possessive ("one person's will"), whether that noun is plural, how it
# plays out at its best and under strain, and the field of life it governs. Kept apart
# from the atoms the other sources share, so that these sentences can be phrased for
# their own frame.
SYN_E = {
    0: {"fn": "will", "pl": False, "pos": "{he|she} asserts {himself|herself} naturally",
        "neg": "self-assertion turns into a contest of wills", "dom": "self-assertion"},
    1: {"fn": "feelings", "pl": True, "pos": "emotional life finds its balance",
        "neg": "moods swing and inner security still has to be built", "dom": "emotional life"},
    2: {"fn": "mind", "pl": False, "pos": "thinking is clear and expression easy",
        "neg": "thinking scatters or tenses up", "dom": "thinking and speech"},
    3: {"fn": "affections", "pl": True, "pos": "relationships and pleasures are enjoyed with grace",
        "neg": "the wish for love clashes with other needs", "dom": "love life and taste"},
    4: {"fn": "drive", "pl": False, "pos": "energy is put to good use",
        "neg": "impatience and aggression lurk", "dom": "action and desire"},
    5: {"fn": "confidence", "pl": False, "pos": "confidence opens doors",
        "neg": "there is a risk of overconfidence or overspending", "dom": "growth and faith"},
    6: {"fn": "sense of limits", "pl": False, "pos": "effort bears lasting fruit",
        "neg": "delays, doubts and rigidity weigh heavily", "dom": "the sense of responsibility"},
    7: {"fn": "need for independence", "pl": False, "pos": "originality finds its place",
        "neg": "sudden breaks and nervous tension unsettle things", "dom": "the need for freedom"},
    8: {"fn": "imagination", "pl": False, "pos": "intuition is a sure guide",
        "neg": "vagueness, idealisation or escapism muddy the waters",
        "dom": "ideals and sensitivity to the collective"},
    9: {"fn": "power to transform", "pl": False, "pos": "crises turn into rebirths",
        "neg": "power struggles and obsessions take hold", "dom": "the capacity for deep change"},
    10: {"fn": "call to grow", "pl": False, "pos": "the way forward takes shape naturally",
         "neg": "growth takes a conscious effort", "dom": "the path of growth"},
    11: {"fn": "old habits", "pl": True, "pos": "skills from the past help without confining",
         "neg": "old habits hold things back", "dom": "the legacy of the past"},
    12: {"fn": "demand for the absolute", "pl": False, "pos": "inner demands become a source of independence",
         "neg": "refusal and frustration keep coming back", "dom": "the demand for the absolute"},
}


def syn_verb(p, singular):
    """An English verb in the third person that agrees with the point's function."""
    return singular[:-1] if SYN_E[p]["pl"] else singular


def syn_planet(p):
    pt, e = POINT[p], SYN_E[p]
    fr = (f"{cap(pt['name'])} dit comment {pt['fn']} de chacun rencontre l'autre. Ses aspects d'un thème à "
          f"l'autre montrent où la relation avec %s s'appuie et où elle frotte.")
    en = (f"{cap(pt['nameE'])} describes how each partner's {e['fn']} {syn_verb(p, 'meets')} the other partner. "
          f"Its aspects between the two charts show where the relationship with %s finds support and where there "
          f"is friction.")
    return fr, en


# In a synastry the partner whose Sun it is may be either: the subject's he or she would
# name the wrong one half the time, the Sun person is named instead.
SYN_SUN_POS = ("la personne Soleil s'affirme sans forcer", "the Sun person asserts themselves naturally")


def syn_pair(p, q):
    a, b = POINT[p], POINT[q]
    ea, eb = SYN_E[p], SYN_E[q]
    pos, posE = SYN_SUN_POS if p == 0 else (a['pos'], ea['pos'])
    fr = (f"{cap(a['name'])} de l'un touche {b['name']} de l'autre : {a['fn']} de l'un rejoint {b['fn']} de "
          f"l'autre. Bien vécu, {pos} ; sous tension, {b['neg']}.")
    # The same point on both sides: "one person's will meets the other's".
    other = "the other's" if p == q else f"the other's {eb['fn']}"
    en = (f"One partner's {a['nameE'].replace('the ', '')} contacts the other's {b['nameE'].replace('the ', '')}: "
          f"one person's {ea['fn']} {syn_verb(p, 'meets')} {other}. At its best, {posE}; under strain, "
          f"{eb['neg']}.")
    return fr, en


SYN_INTRO = (
    "La synastrie compare deux thèmes : chaque planète de l'un est lue dans ses aspects aux planètes de l'autre. "
    "Les aspects harmonieux disent ce qui circule sans effort, les tensions ce que la relation oblige à travailler.",
    "Synastry compares two charts: each planet in one chart is read through its aspects to the planets in the "
    "other. The easy aspects show what flows without effort; the hard ones show what the relationship asks both "
    "partners to work on.")


# ---- Karma ----
KARMA_INTRO = (
    "Le thème karmique part du maître de la première période planétaire à la naissance : il dit la leçon que "
    "%s vient reprendre, et sa maison le terrain où elle se joue.",
    "The karmic chart starts from the lord of the first planetary period at birth: it tells the lesson %s comes "
    "back to, and its house the ground where it is played out.")


def karma_lord(p, polarity):
    pt = POINT[p]
    if polarity == "+":
        return (f"{cap(pt['name'])}, bien disposé, apporte un acquis : {pt['fn']} est un talent à faire fructifier. "
                f"{cap(pt['pos'])}.",
                f"{cap(pt['nameE'])}, well placed, brings a gift: this {pt['fnE']} is a talent to be used. "
                f"{cap(pt['posE'])}.")
    return (f"{cap(pt['name'])}, éprouvé, signale une dette : {pt['fn']} demande à être reprise et corrigée. "
            f"{cap(pt['neg'])}.",
            f"{cap(pt['nameE'])}, under strain, points to a debt: {pt['fnE']} asks to be taken up and set right. "
            f"{cap(pt['negE'])}.")


def karma_house(h):
    field, fieldE = HOUSE[h]
    return (f"La leçon se joue dans le domaine {de_(field)} (maison {ROMAN[h]} comptée depuis la Lune).",
            f"The lesson is learned through {fieldE} (house {h} counted from the Moon).")


# ---- Divisional verdicts of the transit period page (rs_2003) ----
# The return's reading has its own ("Rs" before the verdict): they speak of the planet the
# heading names and of the return, the transit page's of the period lord and of the transit.
RETURN_VERDICT = {
    "+": ("Dans {chart}, la planète est forte : le domaine {about} avance pendant cette révolution.",
          "In {chartE}, the planet is strong: matters of {aboutE} move forward during this return."),
    "-": ("Dans {chart}, la planète occupe une maison difficile (6, 8 ou 12) : le domaine {about} demande de la "
          "prudence pendant cette révolution.",
          "In {chartE}, the planet stands in a difficult house (6th, 8th or 12th): matters of {aboutE} call for care during "
          "this return."),
    "+-": ("Dans {chart}, la planète est en chute : le domaine {about} avance par à-coups pendant cette révolution.",
           "In {chartE}, the planet is in its fall: matters of {aboutE} move by fits and starts during this return."),
}
VERDICT = {
    "+": ("Dans {chart}, le maître de la période est bien placé : le domaine {about} avance pendant ce transit.",
          "In {chartE}, the period lord is well placed: matters of {aboutE} move forward during this transit."),
    "-": ("Dans {chart}, le maître de la période est affaibli : le domaine {about} demande prudence.",
          "In {chartE}, the period lord is weakened: matters of {aboutE} call for care."),
    "+-": ("Dans {chart}, le maître de la période est partagé : le domaine {about} avance par à-coups.",
           "In {chartE}, the period lord is mixed: matters of {aboutE} move by fits and starts."),
}
