"""Texts of the symbolic degrees (source Degres): the general idea of each degree
of the zodiac, row I1 = the degree 0..359, I2 = "List2", in the second text column
(the program reads the general ideas there; the first column of that row is the
Theban calendar, which we do not provide, so it stays empty).

A degree's idea is composed from the sign's theme, the stage of the degree within
the sign (thirty stages, ten to a decan) and the ruler of its decan in the
Chaldean order of the faces (Mars, the Sun, Venus, Mercury, the Moon, Saturn,
Jupiter, from the first decan of Aries on)."""

# (French theme, English theme): what the sign is about, as a noun phrase.
SIGN_THEMES = [
    ("l'élan qui ouvre la voie", "the drive that opens the way"),
    ("la force qui enracine et fait durer", "the strength that takes root and lasts"),
    ("la curiosité qui relie et échange", "the curiosity that links and trades"),
    ("la mémoire qui protège et nourrit", "the memory that shelters and feeds"),
    ("le cœur qui rayonne et crée", "the heart that shines and creates"),
    ("le soin qui trie et perfectionne", "the care that sorts and refines"),
    ("l'accord qui cherche l'équilibre", "the accord that seeks balance"),
    ("le désir qui transforme en profondeur", "the desire that transforms from within"),
    ("la foi qui vise loin", "the faith that aims far"),
    ("l'ambition qui bâtit avec patience", "the ambition that builds with patience"),
    ("l'idée qui libère et rassemble", "the idea that frees and gathers"),
    ("la compassion qui dissout les limites", "the compassion that dissolves limits"),
]

# The thirty stages of a sign: "%s" is the sign's theme.
STAGES = [
    ("Le germe : %s naît, brut et sans mesure.", "The seed: %s is born, raw and unmeasured."),
    ("Le premier pas : %s se risque au dehors.", "The first step: %s ventures outside."),
    ("L'essai : %s se cherche par tâtonnements.", "The trial: %s feels its way."),
    ("La prise : %s trouve un premier appui.", "The foothold: %s finds a first support."),
    ("L'affirmation : %s ose se montrer.", "The assertion: %s dares to show itself."),
    ("L'ardeur : %s s'emporte et doit apprendre la mesure.", "The ardour: %s runs ahead and must learn measure."),
    ("La rencontre : %s se heurte à autrui.", "The encounter: %s meets others head-on."),
    ("Le choix : %s décide de sa direction.", "The choice: %s settles its course."),
    ("La constance : %s tient malgré l'obstacle.", "The constancy: %s holds despite the obstacle."),
    ("Le premier fruit : %s recueille ce qui a été semé.", "The first fruit: %s gathers what it sowed."),
    ("Le nouveau départ : %s change de registre.", "The fresh start: %s changes register."),
    ("L'apprentissage : %s se laisse instruire.", "The apprenticeship: %s lets itself be taught."),
    ("L'épreuve : %s est mise au défi de durer.", "The test: %s is challenged to last."),
    ("La maîtrise : %s devient un savoir-faire.", "The mastery: %s becomes a skill."),
    ("Le cœur du signe : %s au plus pur.", "The heart of the sign: %s at its purest."),
    ("Le rayonnement : %s touche l'entourage.", "The radiance: %s reaches those around."),
    ("L'échange : %s donne et reçoit.", "The exchange: %s gives and receives."),
    ("La tension : %s doit concilier deux exigences.", "The tension: %s must reconcile two demands."),
    ("La récolte : %s porte ses fruits au grand jour.", "The harvest: %s bears fruit in full view."),
    ("Le bilan : %s mesure le chemin parcouru.", "The reckoning: %s weighs what it has gained."),
    ("La sagesse naissante : %s se fait plus sobre.", "The dawning wisdom: %s grows more sober."),
    ("La transmission : %s se partage et s'enseigne.", "The handing-on: %s is shared and taught."),
    ("Le recul : %s prend de la hauteur.", "The step back: %s gains height."),
    ("La responsabilité : %s répond de ses actes.", "The responsibility: %s answers for its acts."),
    ("L'épure : %s se défait du superflu.", "The stripping-down: %s sheds what is needless."),
    ("La vision : %s entrevoit le signe suivant.", "The vision: %s glimpses the next sign."),
    ("Le dépassement : %s se met au service d'un but plus large.",
     "The going-beyond: %s serves a wider aim."),
    ("L'accomplissement : %s touche à sa forme achevée.", "The fulfilment: %s nears its finished form."),
    ("Le legs : %s laisse une trace.", "The legacy: %s leaves a mark."),
    ("Le seuil : %s, à maturité ou en excès, s'apprête à se transformer ; degré critique.",
     "The threshold: %s, ripe or overdone, is about to change; a critical degree."),
]

# The faces in the Chaldean order, from the first decan of Aries.
FACE_RULERS = [("de Mars", "Mars"), ("du Soleil", "the Sun"), ("de Vénus", "Venus"), ("de Mercure", "Mercury"),
               ("de la Lune", "the Moon"), ("de Saturne", "Saturn"), ("de Jupiter", "Jupiter")]


def degree_idea(degree):
    """The French and English general idea of a degree 0..359."""
    sign, stage = divmod(degree, 30)
    theme_fr, theme_en = SIGN_THEMES[sign]
    stage_fr, stage_en = STAGES[stage]
    ruler_fr, ruler_en = FACE_RULERS[(degree // 10) % 7]
    fr = stage_fr % theme_fr + " Décan " + ruler_fr + "."
    en = stage_en % theme_en + " Decan of " + ruler_en + "."
    return fr[0].upper() + fr[1:], en[0].upper() + en[1:]


def degrees(source_class):
    s = source_class("Degres")
    s.empty_first_text = True
    for d in range(360):
        fr, en = degree_idea(d)
        # The first column (the Theban calendar) empty, the general idea in the second.
        s.add(d + 1, "{|" + fr + "}", "{|" + en + "}", str(d), "List2")
    return s
