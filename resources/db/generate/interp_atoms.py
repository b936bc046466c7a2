"""Authored atoms of the composed interpretation texts: points, signs, houses,
divisions, and the rules that join them into sentences."""

KEY = {0: "Soleil", 1: "Lune", 2: "Mercure", 3: "Vénus", 4: "Mars", 5: "Jupiter", 6: "Saturne", 7: "Uranus",
       8: "Neptune", 9: "Pluton", 10: "Noeud Nord", 11: "Noeud Sud", 12: "Lilith", 13: "Lilith", 14: "Lilith",
       15: "PF", 16: "Asc", 17: "MC", 18: "Chiron", 19: "Cérès", 20: "Pallas", 21: "Junon", 22: "Vesta"}
SIGN_KEY = {1: "Bélier", 2: "Taureau", 3: "Gémeaux", 4: "Cancer", 5: "Lion", 6: "Vierge", 7: "Balance",
            8: "Scorpion", 9: "Sagittaire", 10: "Capricorne", 11: "Verseau", 12: "Poissons"}
ROMAN = {1: "I", 2: "II", 3: "III", 4: "IV", 5: "V", 6: "VI", 7: "VII", 8: "VIII", 9: "IX", 10: "X", 11: "XI",
         12: "XII"}
SIGNIFICATOR_POINTS = (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)


def cap(text):
    """The text with a capital first letter (both forms of a leading {m|f})."""
    if text.startswith("{"):
        end = text.index("}")
        m, f = text[1:end].split("|")
        return "{" + m[:1].upper() + m[1:] + "|" + f[:1].upper() + f[1:] + "}" + text[end + 1:]
    return text[:1].upper() + text[1:]


ARTICLES = ("le ", "la ", "les ", "l'", "un ", "une ", "des ", "du ", "son ", "sa ", "ses ", "leur ", "leurs ")


def items(np):
    """The members of a list ("le foyer, la famille et les racines") with the words
    between them; a member begins with an article, so "les frères et sœurs" stays one."""
    import re
    parts = re.split(r"(, | et )", np)
    out = [parts[0]]
    for sep, word in zip(parts[1::2], parts[2::2]):
        if word.startswith(ARTICLES):
            out += [sep, word]
        else:
            out[-1] += sep + word
    return out


def _each(np, one):
    # Each member of a list takes its own preposition: "du foyer, de la famille et des racines".
    parts = items(np)
    return "".join(one(x) if i % 2 == 0 else x for i, x in enumerate(parts))


def _a(np):
    if np.startswith("le "):
        return "au " + np[3:]
    if np.startswith("les "):
        return "aux " + np[4:]
    return "à " + np


def _de(np):
    if np.startswith("le "):
        return "du " + np[3:]
    if np.startswith("les "):
        return "des " + np[4:]
    if np[:1].lower() in "aeiouyéèêh":
        return "d'" + np
    return "de " + np


def a_(np):
    return _each(np, _a) if np.startswith(ARTICLES) else _a(np)


def de_(np):
    return _each(np, _de) if np.startswith(ARTICLES) else _de(np)


# ---- Points ----
# name: French with article (as in a sentence), English; g: French gender of the
# name; fn / fnE: the function the point stands for; pos / posE: its expression
# when supported; neg / negE: its expression under tension; dom / domE: its domain
# in a sign (plural: 2 for a plural subject); house / houseE: what happens in the
# field of a house (a clause after "que").
POINT = {
    0: dict(name="le Soleil", nameE="the Sun", g="m", fn="la volonté", fnE="will",
            pos="{il|elle} s'affirme sans forcer", posE="{he|she} asserts {himself|herself} without strain",
            neg="l'affirmation de soi passe par des épreuves de volonté",
            negE="self-assertion is tested by clashes of will",
            dom="l'affirmation de soi", domE="self-expression", pl=False,
            house="%s cherche à briller et à se réaliser", houseE="%s seeks to shine and fulfil {himself|herself}"),
    1: dict(name="la Lune", nameE="the Moon", g="f", fn="la sensibilité", fnE="feeling",
            pos="la vie affective trouve son équilibre", posE="emotional life finds its balance",
            neg="l'humeur fluctue et la sécurité intérieure reste à construire",
            negE="moods swing and inner security has to be built",
            dom="la vie émotionnelle", domE="emotional life", pl=False,
            house="%s cherche sa sécurité et vit ses émotions", houseE="%s looks for security and feels most deeply"),
    2: dict(name="Mercure", nameE="Mercury", g="m", fn="l'intelligence", fnE="intellect",
            pos="la pensée est claire et l'expression facile", posE="thinking is clear and expression easy",
            neg="la pensée se disperse ou se crispe", negE="the mind scatters or tightens",
            dom="la pensée et la parole", domE="thinking and speech", pl=True,
            house="%s apprend, réfléchit et échange le plus", houseE="%s learns, thinks and exchanges most"),
    3: dict(name="Vénus", nameE="Venus", g="f", fn="l'affectivité", fnE="affection",
            pos="les relations et les plaisirs se vivent avec grâce", posE="relationships and pleasures are lived with grace",
            neg="les désirs affectifs se heurtent à d'autres besoins", negE="the wish for love clashes with other needs",
            dom="la vie affective et le goût", domE="love and taste", pl=True,
            house="%s trouve plaisir, harmonie et affection", houseE="%s finds pleasure, harmony and affection"),
    4: dict(name="Mars", nameE="Mars", g="m", fn="l'énergie", fnE="drive",
            pos="l'énergie se dépense à bon escient", posE="energy is spent to good purpose",
            neg="l'impatience et l'agressivité guettent", negE="impatience and aggression lie in wait",
            dom="l'action et le désir", domE="action and desire", pl=True,
            house="%s dépense son énergie et livre ses combats", houseE="%s spends {his|her} energy and fights {his|her} battles"),
    5: dict(name="Jupiter", nameE="Jupiter", g="m", fn="la confiance", fnE="confidence",
            pos="la confiance ouvre des portes", posE="confidence opens doors",
            neg="l'excès de confiance ou de dépense menace", negE="overconfidence or overspending threatens",
            dom="l'expansion et la foi", domE="growth and faith", pl=True,
            house="les occasions de croissance se présentent", houseE="opportunities for growth come"),
    6: dict(name="Saturne", nameE="Saturn", g="m", fn="le sens des limites", fnE="sense of limits",
            pos="l'effort porte des fruits durables", posE="effort bears lasting fruit",
            neg="les freins, les doutes et la rigidité pèsent", negE="delays, doubts and rigidity weigh heavily",
            dom="le sens des responsabilités", domE="the sense of responsibility", pl=False,
            house="%s rencontre ses responsabilités et ses épreuves, et mûrit avec le temps",
            houseE="%s meets {his|her} responsibilities and trials, and matures with time"),
    7: dict(name="Uranus", nameE="Uranus", g="m", fn="l'esprit d'indépendance", fnE="need for independence",
            pos="l'originalité trouve sa place", posE="originality finds its place",
            neg="les ruptures et la nervosité dérangent", negE="breaks and nervous tension disturb",
            dom="le besoin de liberté", domE="the need for freedom", pl=False,
            house="surviennent les changements soudains et le besoin de liberté",
            houseE="sudden changes and the need for freedom arise"),
    8: dict(name="Neptune", nameE="Neptune", g="m", fn="l'imaginaire", fnE="imagination",
            pos="l'intuition guide juste", posE="intuition guides well",
            neg="le flou, l'idéalisation ou la fuite brouillent les pistes", negE="vagueness, idealisation or escape blur the way",
            dom="l'idéal et la sensibilité collective", domE="ideals and collective sensitivity", pl=True,
            house="%s s'inspire et idéalise, au risque de se perdre ou d'être déçu{|e}",
            houseE="%s finds inspiration and idealises, at the risk of confusion or disappointment"),
    9: dict(name="Pluton", nameE="Pluto", g="m", fn="la force de transformation", fnE="power to transform",
            pos="les crises deviennent des renaissances", posE="crises turn into rebirths",
            neg="les rapports de force et les obsessions s'installent", negE="power struggles and obsessions settle in",
            dom="la puissance de transformation", domE="the power to transform", pl=False,
            house="se jouent les transformations profondes et les rapports de force",
            houseE="deep transformations and power struggles take place"),
    10: dict(name="le nœud Nord", nameE="the North Node", g="m", fn="l'appel à évoluer", fnE="call to grow",
             pos="le chemin d'évolution se dessine avec naturel", posE="the path of growth opens naturally",
             neg="le chemin d'évolution demande un effort conscient", negE="the path of growth asks for a conscious effort",
             dom="le chemin d'évolution", domE="the path of growth", pl=False,
             house="se trouve la voie de progrès à cultiver", houseE="the way of progress is to be cultivated"),
    11: dict(name="le nœud Sud", nameE="the South Node", g="m", fn="le poids des habitudes", fnE="old habits",
             pos="les talents acquis servent sans enfermer", posE="acquired talents serve without confining",
             neg="les vieilles habitudes retiennent", negE="old habits hold back",
             dom="l'acquis du passé", domE="the legacy of the past", pl=False,
             house="se trouvent des facilités anciennes dont il faut se détacher",
             houseE="old ease has to be let go"),
    12: dict(name="la Lune noire", nameE="the Black Moon", g="f", fn="l'exigence d'absolu", fnE="demand for the absolute",
             pos="l'exigence intérieure devient une force d'indépendance", posE="the inner demand becomes a strength of independence",
             neg="le refus et la frustration reviennent", negE="refusal and frustration come back",
             dom="l'exigence d'absolu", domE="the demand for the absolute", pl=False,
             house="%s rencontre frustrations et exigences d'absolu",
             houseE="%s meets frustration and a demand for the absolute"),
    15: dict(name="la Part de Fortune", nameE="the Part of Fortune", g="f", fn="la chance matérielle", fnE="material luck",
             pos="le bien-être vient aisément", posE="well-being comes easily",
             neg="le bien-être se gagne de haute lutte", negE="well-being is hard won"),
    16: dict(name="l'Ascendant", nameE="the Ascendant", g="m", fn="la manière d'être", fnE="way of being",
             pos="la personnalité s'exprime avec aisance", posE="the personality expresses itself with ease",
             neg="la manière d'être se heurte au monde", negE="the way of being clashes with the world",
             dom="la personnalité", domE="the personality", pl=False),
    17: dict(name="le Milieu du Ciel", nameE="the Midheaven", g="m", fn="l'ambition sociale", fnE="social ambition",
             pos="la vie sociale et professionnelle en profite", posE="social and professional life benefits",
             neg="la carrière connaît des à-coups", negE="the career goes by fits and starts"),
    18: dict(name="Chiron", nameE="Chiron", g="m", fn="la blessure qui instruit", fnE="wound that teaches",
             pos="une fragilité devient un savoir qui aide les autres", posE="a frailty becomes knowledge that helps others",
             neg="une vieille blessure se réveille", negE="an old wound reopens",
             dom="la blessure qui instruit", domE="the wound that teaches", pl=False,
             house="se situe une blessure qui devient savoir", houseE="an old wound turns into knowledge"),
    19: dict(name="Cérès", nameE="Ceres", g="f", fn="l'instinct nourricier", fnE="urge to nurture",
             pos="le soin donné et reçu nourrit vraiment", posE="care given and received truly nourishes",
             neg="le besoin de nourrir ou d'être nourri{|e} reste inquiet", negE="the need to nurture or be nurtured stays anxious",
             dom="le sens du soin", domE="the sense of care", pl=False,
             house="%s prend soin et nourrit", houseE="%s takes care of others and nourishes"),
    20: dict(name="Pallas", nameE="Pallas", g="f", fn="l'intelligence stratégique", fnE="strategic mind",
             pos="la réflexion trouve des solutions habiles", posE="reflection finds skilful solutions",
             neg="la stratégie l'emporte sur la spontanéité", negE="strategy overrides spontaneity",
             dom="l'intelligence stratégique", domE="strategic intelligence", pl=False,
             house="%s déploie son intelligence pratique", houseE="%s uses {his|her} practical intelligence"),
    21: dict(name="Junon", nameE="Juno", g="f", fn="le sens de l'engagement", fnE="sense of commitment",
             pos="les engagements sont choisis avec justesse", posE="commitments are well chosen",
             neg="les engagements deviennent sources de tiraillements", negE="commitments become a source of strain",
             dom="le sens de l'engagement", domE="the sense of commitment", pl=False,
             house="se jouent les engagements et les alliances", houseE="commitments and alliances are played out"),
    22: dict(name="Vesta", nameE="Vesta", g="f", fn="le dévouement", fnE="devotion",
             pos="la concentration sur l'essentiel est féconde", posE="focus on what matters is fruitful",
             neg="le repli sur une seule tâche isole", negE="withdrawal into a single task isolates",
             dom="le dévouement", domE="devotion", pl=False,
             house="%s concentre son dévouement", houseE="%s focuses {his|her} devotion"),
}
for _p in (13, 14):
    POINT[_p] = POINT[12]
# The Sun's domain in a sign, for its texts of the source "signes".
POINT_GENERATION = (7, 8, 9)

# ---- Signs ----
# name (French, English); turn: the manner a function takes in the sign.
SIGN = {
    1: ("Bélier", "Aries", "un tour direct, combatif et pionnier", "a direct, combative, pioneering turn"),
    2: ("Taureau", "Taurus", "un tour stable, sensuel et concret", "a steady, sensual, concrete turn"),
    3: ("Gémeaux", "Gemini", "un tour curieux, mobile et communicatif", "a curious, mobile, communicative turn"),
    4: ("Cancer", "Cancer", "un tour protecteur, émotif et familial", "a protective, emotional, home-loving turn"),
    5: ("Lion", "Leo", "un tour chaleureux, créatif et fier", "a warm, creative, proud turn"),
    6: ("Vierge", "Virgo", "un tour méthodique, précis et serviable", "a methodical, precise, helpful turn"),
    7: ("Balance", "Libra", "un tour diplomate, esthétique et tourné vers l'autre",
        "a diplomatic, aesthetic, partner-minded turn"),
    8: ("Scorpion", "Scorpio", "un tour intense, secret et passionné", "an intense, secretive, passionate turn"),
    9: ("Sagittaire", "Sagittarius", "un tour enthousiaste, idéaliste et aventureux",
        "an enthusiastic, idealistic, adventurous turn"),
    10: ("Capricorne", "Capricorn", "un tour sérieux, ambitieux et persévérant", "a serious, ambitious, persevering turn"),
    11: ("Verseau", "Aquarius", "un tour indépendant, inventif et fraternel", "an independent, inventive, fraternal turn"),
    12: ("Poissons", "Pisces", "un tour sensible, intuitif et compatissant", "a sensitive, intuitive, compassionate turn"),
}
# How a division's Ascendant or Moon in a sign lives its domain.
SIGN_MANNER = {
    1: ("avec élan et esprit d'initiative", "with drive and initiative"),
    2: ("avec patience et sens du concret", "with patience and a feel for the concrete"),
    3: ("avec curiosité et souplesse", "with curiosity and flexibility"),
    4: ("avec sensibilité et besoin de protection", "with sensitivity and a need for protection"),
    5: ("avec fierté et générosité", "with pride and generosity"),
    6: ("avec méthode et sens du service", "with method and a sense of service"),
    7: ("avec tact et sens de l'équilibre", "with tact and a sense of balance"),
    8: ("avec intensité et profondeur", "with intensity and depth"),
    9: ("avec enthousiasme et ouverture", "with enthusiasm and openness"),
    10: ("avec sérieux et persévérance", "with seriousness and perseverance"),
    11: ("avec indépendance et originalité", "with independence and originality"),
    12: ("avec réceptivité et compassion", "with receptivity and compassion"),
}

# Classical rulerships (the outer planets with their modern domiciles).
DOMICILE = {0: (5,), 1: (4,), 2: (3, 6), 3: (2, 7), 4: (1, 8), 5: (9, 12), 6: (10, 11), 7: (11,), 8: (12,), 9: (8,)}
EXALTATION = {0: 1, 1: 2, 2: 6, 3: 12, 4: 10, 5: 4, 6: 7}


def opposite(sign):
    return (sign + 5) % 12 + 1


def dignity_note(p, sign):
    if p not in DOMICILE:
        return "", ""
    n, nE = cap(POINT[p]["name"]), cap(POINT[p]["nameE"])
    if sign in DOMICILE[p]:
        return (f" {n} est ici dans son domicile : sa fonction s'exprime pleinement et avec naturel.",
                f" {nE} is in its own sign here and works fully and naturally.")
    if EXALTATION.get(p) == sign:
        return (f" {n} est ici en exaltation : sa fonction est portée et mise en valeur.",
                f" {nE} is exalted here: its qualities are strengthened and shown at their best.")
    if sign in (opposite(s) for s in DOMICILE[p]):
        return (f" {n} est ici en exil : sa fonction doit composer avec un milieu qui ne lui est pas naturel.",
                f" {nE} is in its detriment here and has to work in surroundings that do not suit it.")
    if p in EXALTATION and opposite(EXALTATION[p]) == sign:
        return (f" {n} est ici en chute : sa fonction manque d'assurance et demande à être travaillée.",
                f" {nE} is in its fall here: it lacks assurance and needs conscious work.")
    return "", ""


# What the element and the mode of a sign add to any function placed there.
ELEMENT_NOTE = (
    ("Le Feu lui donne de l'élan : l'enthousiasme passe avant la prudence.",
     "Fire gives it impetus: enthusiasm comes before caution."),
    ("La Terre lui donne du concret : les résultats tangibles comptent plus que les promesses.",
     "Earth makes it practical: tangible results count for more than promises."),
    ("L'Air l'oriente vers les idées et les échanges.", "Air turns it towards ideas and exchange."),
    ("L'Eau lui donne de la sensibilité : l'émotion et l'intuition guident.",
     "Water makes it sensitive: feelings and intuition lead the way."),
)
MODE_NOTE = (
    ("Signe cardinal : l'initiative prime.", "A cardinal sign: it acts by taking the lead."),
    ("Signe fixe : la constance prime, parfois jusqu'à l'entêtement.", "A fixed sign: it perseveres, at times to the "
     "point of stubbornness."),
    ("Signe mutable : l'adaptation prime, au risque de la dispersion.", "A mutable sign: it adapts, at the risk of "
     "scattering its energy."),
)


def point_in_sign(p, sign):
    pt = POINT[p]
    s, sE, turn, turnE = SIGN[sign]
    verb, verbE = ("prennent", "take") if pt["pl"] else ("prend", "takes")
    element, mode = (sign - 1) % 4, (sign - 1) % 3
    fr = (f"{cap(pt['name'])} en {s} : chez %s, {pt['dom']} {verb} {turn}. "
          f"{ELEMENT_NOTE[element][0]} {MODE_NOTE[mode][0]}")
    # The possessive takes the place of the article: "%s's sense of care", not "%s's the ...".
    domE = pt['domE'][4:] if pt['domE'].startswith("the ") else pt['domE']
    en = (f"{cap(pt['nameE'])} in {sE}: %s's {domE} {verbE} {turnE}. "
          f"{ELEMENT_NOTE[element][1]} {MODE_NOTE[mode][1]}")
    dn, dnE = dignity_note(p, sign)
    fr += dn
    en += dnE
    if p in POINT_GENERATION:
        fr += " Cette position, commune à toute une génération, se lit surtout par la maison et les aspects."
        en += " A position shared by a whole generation, it is read mainly through its house and aspects."
    if p == 10:
        fr += f" Le nœud Sud, en {SIGN[opposite(sign)][0]}, montre les acquis à dépasser."
        en += f" The South Node, in {SIGN[opposite(sign)][1]}, shows what has been acquired and must be outgrown."
    if p == 11:
        fr += f" La voie de progrès est du côté du nœud Nord, en {SIGN[opposite(sign)][0]}."
        en += f" The way forward lies with the North Node, in {SIGN[opposite(sign)][1]}."
    return fr, en


# ---- Houses ----
HOUSE = {
    1: ("la personnalité et l'apparence", "personality and appearance"),
    2: ("l'argent et les biens", "money and possessions"),
    3: ("l'entourage proche, les études et les échanges", "close surroundings, studies and exchanges"),
    4: ("le foyer, la famille et les racines", "home, family and roots"),
    5: ("les amours, la création, les enfants et les plaisirs", "love affairs, creation, children and pleasures"),
    6: ("le travail quotidien, le service et la santé", "daily work, service and health"),
    7: ("le couple, les associations et les contrats", "partnership, associations and contracts"),
    8: ("les crises, la sexualité et l'argent partagé", "crises, sexuality and shared money"),
    9: ("les voyages lointains, les études supérieures et la quête de sens",
        "long journeys, higher studies and the search for meaning"),
    10: ("la carrière, la réputation et la place dans la société", "career, reputation and standing"),
    11: ("les amitiés, les projets et les appuis", "friendships, projects and support"),
    12: ("la vie intérieure, les épreuves cachées et le retrait", "inner life, hidden trials and retreat"),
}
HOUSE_TONE = {
    0: ("", ""),
    1: (" Bien soutenue, la position porte ses fruits sans trop d'efforts.",
        " Well supported, this placement bears fruit without much effort."),
    2: (" La réussite y dépend surtout des aspects reçus.", " Success here depends mainly on the aspects it receives."),
    3: (" Plus exigeante, la position demande de franchir des obstacles avant d'en récolter les fruits.",
        " This placement is more demanding: obstacles have to be overcome before it bears fruit."),
}


# The place of a house in its quadrant: angular houses show, succedent houses
# consolidate, cadent houses prepare.
HOUSE_KIND = (
    ("Maison angulaire : la planète s'y exprime avec force et de façon visible.",
     "An angular house: the planet acts strongly and visibly here."),
    ("Maison succédente : elle y consolide et fait fructifier.", "A succedent house: here it consolidates and builds "
     "things up."),
    ("Maison cadente : son action y est plus discrète, faite d'adaptation et d'apprentissage.",
     "A cadent house: it works more quietly here, through adaptation and learning."),
)


def point_in_house(p, h, tone):
    pt = POINT[p]
    field, fieldE = HOUSE[h]
    kind, kindE = HOUSE_KIND[(h - 1) % 3]
    fr = f"{cap(pt['name'])} en maison {ROMAN[h]} : c'est dans {field} que {pt['house']}. {kind}"
    en = f"{cap(pt['nameE'])} in house {h}, the house of {fieldE}: this is where {pt['houseE']}. {kindE}"
    t, tE = HOUSE_TONE[tone]
    return fr + t, en + tE


# ---- Aspects ----

def aspect_text(p, q, polarity):
    a, b = POINT[p], POINT[q]
    na, nb = a["name"], b["name"]
    naE, nbE = a["nameE"], b["nameE"]
    v = (p * 31 + q) % 3
    if polarity == "+":
        if v == 0:
            fr = (f"{cap(na)} et {nb} s'accordent : chez %s, {a['fn']} et {b['fn']} vont dans le même sens. "
                  f"{cap(a['pos'])}, et {b['pos']}.")
            en = (f"{cap(naE)} and {nbE} agree: %s's {a['fnE']} and {b['fnE']} pull the same way. "
                  f"{cap(a['posE'])}, and {b['posE']}.")
        elif v == 1:
            fr = (f"Aspect harmonieux entre {na} et {nb} : {a['fn']} trouve un appui dans {b['fn']} "
                  f"{de_('%s')}. {cap(b['pos'])} ; {a['pos']}.")
            en = (f"A harmonious aspect between {naE} and {nbE}: %s's {a['fnE']} finds support in {{his|her}} "
                  f"{b['fnE']}. {cap(b['posE'])}; {a['posE']}.")
        else:
            fr = (f"{cap(na)} et {nb} collaborent : {a['fn']} et {b['fn']} {de_('%s')} se renforcent mutuellement. "
                  f"{cap(a['pos'])} ; {b['pos']}.")
            en = (f"{cap(naE)} and {nbE} work together: %s's {a['fnE']} and {b['fnE']} strengthen each other. "
                  f"{cap(a['posE'])}; {b['posE']}.")
    else:
        if v == 0:
            fr = (f"{cap(na)} et {nb} sont en tension : chez %s, {a['fn']} et {b['fn']} tirent en sens contraires. "
                  f"{cap(a['neg'])}, et {b['neg']}. Reconnue, cette tension devient un moteur.")
            en = (f"{cap(naE)} and {nbE} are in tension: %s's {a['fnE']} and {b['fnE']} pull in opposite directions. "
                  f"{cap(a['negE'])}, and {b['negE']}. Once recognised, the tension becomes a driving force.")
        elif v == 1:
            fr = (f"Aspect dissonant entre {na} et {nb} : {a['fn']} se heurte {a_(b['fn'])} {de_('%s')}. "
                  f"{cap(a['neg'])} ; {b['neg']}. Le conflit s'apaise quand chaque fonction trouve son temps "
                  f"et son terrain.")
            en = (f"A discordant aspect between {naE} and {nbE}: %s's {a['fnE']} clashes with {{his|her}} {b['fnE']}. "
                  f"{cap(a['negE'])}; {b['negE']}. The conflict eases when each function is given its own time "
                  f"and ground.")
        else:
            fr = (f"{cap(na)} et {nb} se contrarient : {a['fn']} et {b['fn']} {de_('%s')} entrent en concurrence. "
                  f"{cap(b['neg'])}, et {a['neg']}. Les accorder demande lucidité et patience.")
            en = (f"{cap(naE)} and {nbE} thwart each other: %s's {a['fnE']} and {b['fnE']} compete. "
                  f"{cap(b['negE'])}, and {a['negE']}. Reconciling them takes clarity and patience.")
    return fr, en


# ---- Divisional charts (source "dc"; counters as texts/DivisionalTextCounters.h) ----
# Division number of the menu -> short name, Sanskrit name, what it speaks of (French
# after "parle", English after "speaks of").
DIVISION = {
    1: ("D2", "hora", "des ressources et de l'argent", "resources and money"),
    2: ("D3", "drekkana", "des frères et sœurs, du courage et de l'initiative", "siblings, courage and initiative"),
    3: ("D4", "chaturthamsa", "de la fortune, de la maison et des biens immobiliers", "fortune, home and property"),
    4: ("D5", "panchamsa", "du mérite, de l'autorité et de la renommée", "merit, authority and fame"),
    5: ("D6", "shashthamsa", "de la santé, des obstacles et des adversaires", "health, obstacles and opponents"),
    6: ("D7", "saptamsa", "des enfants et de la descendance", "children and descendants"),
    7: ("D8", "ashtamsa", "des épreuves, des crises et de la longévité", "trials, crises and longevity"),
    8: ("D9", "navamsa", "du mariage, du dharma et de la force intérieure", "marriage, dharma and inner strength"),
    9: ("D10", "dasamsa", "de la carrière et de l'action dans le monde", "career and action in the world"),
    11: ("D12", "dwadasamsa", "des parents et de l'héritage familial", "parents and family heritage"),
    12: ("D16", "shodasamsa", "du confort, des véhicules et des joies matérielles", "comfort, vehicles and material joys"),
    13: ("D20", "vimsamsa", "de la vie spirituelle et de la dévotion", "spiritual life and devotion"),
    14: ("D24", "chaturvimsamsa", "de l'instruction et du savoir", "education and learning"),
    15: ("D27", "bhamsa", "des forces et des faiblesses", "strengths and weaknesses"),
    16: ("D30", "trimsamsa", "des malheurs, des fautes et de leur remède", "misfortunes, faults and their remedy"),
}
# The planets read in the divisions, with what they signify in Indian astrology.
DIVISION_PLANETS = {
    0: ("le Soleil", "the Sun", "m", "l'autorité, le père et la vitalité", "authority, the father and vitality"),
    1: ("la Lune", "the Moon", "f", "l'esprit, la mère et le public", "the mind, the mother and the public"),
    2: ("Mercure", "Mercury", "m", "l'intelligence, la parole et le commerce", "intelligence, speech and trade"),
    3: ("Vénus", "Venus", "f", "les arts, le confort et l'union", "the arts, comfort and union"),
    4: ("Mars", "Mars", "m", "le courage, l'initiative et la terre", "courage, initiative and land"),
    5: ("Jupiter", "Jupiter", "m", "la sagesse, les enfants et les maîtres", "wisdom, children and teachers"),
    6: ("Saturne", "Saturn", "m", "la discipline, le service et la durée", "discipline, service and endurance"),
    10: ("Rahu, le nœud Nord,", "Rahu, the North Node,", "m", "l'ambition, l'étranger et l'inattendu",
         "ambition, foreign things and the unexpected"),
    11: ("Ketu, le nœud Sud,", "Ketu, the South Node,", "m", "le détachement, la spiritualité et les ruptures",
         "detachment, spirituality and breaks"),
}


def planet_offset(point, negative):
    return (2 * (point - 3) if point >= 10 else 2 * point) + (1 if negative else 0)


def d5_offset(point, level):
    return (3 * point if point <= 6 else 3 * point - 9) + level


def condition_d5(point, level):
    return 3 * point + 80 + level if point <= 6 else 200 + 3 * (point - 10) + level


def chart_name(n):
    short, skt, _, _ = DIVISION[n]
    return f"le {skt} ({short})", f"the {skt} ({short})"


def dc_rows():
    rows = []
    # A planet in house 1 of a division read by its houses (3n - 2, 3n - 1, 3n).
    for n in (1, 2, 3, 5, 7, 11, 12, 13, 14, 15, 16):
        short, skt, about, aboutE = DIVISION[n]
        lead = f"La carte {short} ({skt}) parle {about}."
        leadE = f"The {short} chart ({skt}) speaks of {aboutE}."
        rows.append((3 * n - 2,
                     lead + " Le maître de l'Ascendant y occupe la première maison, dans le signe même de l'Ascendant "
                            "natal : ce domaine est étroitement lié à la personne de %s et la sert.",
                     leadE + " The ruler of the Ascendant occupies its first house, in the very sign of the natal "
                             "Ascendant: this field is closely bound to %s's person and serves it."))
        rows.append((3 * n - 1, lead + " Une planète qui n'y est pas en chute occupe sa première maison : ce domaine est "
                                       "un point d'appui de la vie de %s.",
                     leadE + " A planet that is not in fall there occupies its first house: this field is a mainstay "
                             "of %s's life."))
        rows.append((3 * n, lead + " Une planète en chute occupe sa première maison : ce domaine demande vigilance "
                                   "et efforts.",
                     leadE + " A planet in fall occupies its first house: this field calls for care and effort."))
    # The ruler of the Ascendant as the page's planet in D7, D9, D10.
    rows += [
        (17, "Dans le saptamsa (D7), le maître de l'Ascendant est en dignité : les enfants et la transmission sont "
             "une source de joie et d'accomplissement pour %s.",
         "In the saptamsa (D7), the ruler of the Ascendant is dignified: children and what is handed down are a "
         "source of joy and fulfilment for %s."),
        (18, "Dans le saptamsa (D7), le maître de l'Ascendant est en chute ou dans une maison difficile : la question des enfants et de la "
             "transmission demande de la patience ; les joies y viennent par l'effort.",
         "In the saptamsa (D7), the ruler of the Ascendant is in fall or in a difficult house: children and what is handed down call for "
         "patience; the joys there come through effort."),
        (23, "Dans le navamsa (D9), le maître de l'Ascendant est en dignité : la personnalité a une force intérieure "
             "solide, et l'union la soutient.",
         "In the navamsa (D9), the ruler of the Ascendant is dignified: the personality has a solid inner "
         "strength, and marriage supports it."),
        (24, "Dans le navamsa (D9), le maître de l'Ascendant est en chute ou dans une maison difficile : la force intérieure se construit avec le "
             "temps, et la vie conjugale demande des ajustements.",
         "In the navamsa (D9), the ruler of the Ascendant is in fall or in a difficult house: inner strength is built over time, and married "
         "life calls for adjustments."),
        (26, "Dans le dasamsa (D10), le maître de l'Ascendant est en dignité : la carrière prolonge naturellement ce "
             "que %s est.",
         "In the dasamsa (D10), the ruler of the Ascendant is dignified: the career is a natural extension of "
         "who %s is."),
        (27, "Dans le dasamsa (D10), le maître de l'Ascendant est en chute ou dans une maison difficile : la carrière demande de la persévérance ; "
             "la reconnaissance vient tard, mais elle peut venir.",
         "In the dasamsa (D10), the ruler of the Ascendant is in fall or in a difficult house: the career calls for perseverance; recognition "
         "comes late, but it can come."),
    ]
    # The planets in D5: strong, in fall, in house 6, 8 or 12.
    for p, (name, nameE, g, sig, sigE) in DIVISION_PLANETS.items():
        e = "e" if g == "f" else ""
        rows.append((50 + d5_offset(p, 0),
                     f"{cap(name)} est fort{e} dans le panchamsa (D5) : {sig} y apportent mérite et reconnaissance.",
                     f"{cap(nameE)} is strong in the panchamsa (D5): {sigE} bring merit and recognition."))
        rows.append((50 + d5_offset(p, 1),
                     f"{cap(name)} est en chute dans le panchamsa (D5) : {sig} apportent peu de reconnaissance ; "
                     f"le mérite se construit par l'effort.",
                     f"{cap(nameE)} is in fall in the panchamsa (D5): {sigE} bring little recognition; merit is built "
                     f"through effort."))
        rows.append((50 + d5_offset(p, 2),
                     f"{cap(name)} occupe une maison difficile (6, 8 ou 12) du panchamsa (D5) : {sig} y rencontrent "
                     f"des obstacles avant d'être reconnus.",
                     f"{cap(nameE)} stands in a difficult house (6, 8 or 12) of the panchamsa (D5): {sigE} meet "
                     f"obstacles there before being recognised."))
        rows.append((condition_d5(p, 1),
                     f"Dans le panchamsa (D5), {name} est en dignité : ce que la planète signifie ({sig}) gagne en "
                     f"autorité et en rayonnement.",
                     f"In the panchamsa (D5), {nameE} is dignified: what the planet signifies ({sigE}) gains authority "
                     f"and radiance."))
        rows.append((condition_d5(p, 2),
                     f"Dans le panchamsa (D5), {name} est en chute ou dans une maison difficile : ce que la planète "
                     f"signifie ({sig}) peine à être reconnu ; il faut le prouver par les actes.",
                     f"In the panchamsa (D5), {nameE} is in fall or in a difficult house: what the planet signifies "
                     f"({sigE}) struggles to be recognised and has to be proven by deeds."))
        for division, base, good, weak, goodE, weakE in (
                (6, 300, "favorisent la descendance et la transmission",
                 "rendent la descendance et la transmission plus exigeantes",
                 "favour children and what is handed down", "make children and what is handed down more demanding"),
                (8, 131, "gagnent en force intérieure et soutiennent l'union",
                 "manquent d'appui intérieur ; l'union demande des efforts de ce côté",
                 "gain inner strength and support marriage",
                 "lack inner support; marriage needs effort on that side"),
                (9, 163, "servent la carrière", "sont source d'obstacles professionnels à surmonter",
                 "serve the career", "bring professional obstacles to overcome")):
            cn, cnE = chart_name(division)
            rows.append((base + planet_offset(p, False),
                         f"Dans {cn}, {name} est en dignité : {sig} {good}.",
                         f"In {cnE}, {nameE} is dignified: {sigE} {goodE}."))
            rows.append((base + planet_offset(p, True),
                         f"Dans {cn}, {name} est en chute ou dans une maison difficile : {sig} {weak}.",
                         f"In {cnE}, {nameE} is in fall or in a difficult house: {sigE} {weakE}."))
    # The ruler of the Ascendant in D5 and D9.
    rows += [
        (77, "Le maître de l'Ascendant est bien placé dans le panchamsa (D5) : le mérite personnel de %s est reconnu.",
         "The ruler of the Ascendant is well placed in the panchamsa (D5): %s's personal merit is recognised."),
        (78, "Le maître de l'Ascendant est en chute dans le panchamsa (D5) : la reconnaissance se fait attendre ; "
             "elle se gagne par la constance.",
         "The ruler of the Ascendant is in fall in the panchamsa (D5): recognition is slow to come; it is won "
         "through constancy."),
        (79, "Le maître de l'Ascendant occupe une maison difficile (6, 8 ou 12) du panchamsa (D5) : la renommée passe "
             "par des épreuves.",
         "The ruler of the Ascendant stands in a difficult house (6, 8 or 12) of the panchamsa (D5): fame comes "
         "through trials."),
        (149, "Le maître de l'Ascendant est en dignité dans le navamsa (D9) : la force intérieure confirme les "
              "promesses du thème.",
         "The ruler of the Ascendant is dignified in the navamsa (D9): inner strength confirms the promise of the "
         "chart."),
        (150, "Le maître de l'Ascendant est en chute ou dans une maison difficile du navamsa (D9) : les promesses du "
              "thème demandent plus d'efforts pour se réaliser.",
         "The ruler of the Ascendant is in fall or in a difficult house of the navamsa (D9): the promise of the "
         "chart takes more effort to fulfil."),
    ]
    # Signs and houses.
    for sign in range(1, 13):
        s, sE = SIGN[sign][0], SIGN[sign][1]
        manner, mannerE = SIGN_MANNER[sign]
        rows.append((106 + sign, f"Ascendant du panchamsa (D5) en {s} : le mérite et la reconnaissance s'acquièrent "
                                 f"{manner}.",
                     f"Ascendant of the panchamsa (D5) in {sE}: merit and recognition are earned {mannerE}."))
        rows.append((150 + sign, f"La Lune du navamsa (D9) en {s} : la vie intérieure et le lien conjugal se vivent "
                                 f"{manner}.",
                     f"The Moon of the navamsa (D9) in {sE}: inner life and the marriage bond are lived {mannerE}."))
        rows.append((182 + sign, f"Ascendant du dasamsa (D10) en {s} : la carrière se mène {manner}.",
                     f"Ascendant of the dasamsa (D10) in {sE}: the career is pursued {mannerE}."))
        rows.append((320 + sign, f"Ascendant (lagna) en {s} dans le zodiaque sidéral : %s aborde la vie {manner}.",
                     f"Ascendant (lagna) in {sE} in the sidereal zodiac: %s meets life {mannerE}."))
    for h in range(1, 13):
        field, fieldE = HOUSE[h]
        rows.append((118 + h, f"Dans le saptamsa (D7), le maître de l'Ascendant occupe la maison {ROMAN[h]} : la "
                              f"relation aux enfants passe par {field}.",
                     f"In the saptamsa (D7), the ruler of the Ascendant occupies house {h}: the relationship with "
                     f"children goes through {fieldE}."))
    return rows
