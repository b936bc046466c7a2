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
    ("l'élan qui ouvre la voie", "the drive that breaks new ground"),
    ("la force qui enracine et fait durer", "the strength that puts down roots and makes things last"),
    ("la curiosité qui relie et échange", "the curiosity that connects and exchanges"),
    ("la mémoire qui protège et nourrit", "the memory that protects and nurtures"),
    ("le cœur qui rayonne et crée", "the heart that shines and creates"),
    ("le soin qui trie et perfectionne", "the care that sifts and refines"),
    ("l'accord qui cherche l'équilibre", "the harmony that seeks balance"),
    ("le désir qui transforme en profondeur", "the desire that brings deep change"),
    ("la foi qui vise loin", "the faith that aims at distant goals"),
    ("l'ambition qui bâtit avec patience", "the ambition that builds patiently"),
    ("l'idée qui libère et rassemble", "the idea that frees and unites"),
    ("la compassion qui dissout les limites", "the compassion that dissolves boundaries"),
]

# The thirty stages of a sign: "%s" is the sign's theme.
STAGES = [
    ("Le germe : %s naît, brut et sans mesure.", "The seed: %s is born, raw and unchecked."),
    ("Le premier pas : %s se risque au dehors.", "The first step: %s ventures out."),
    ("L'essai : %s se cherche par tâtonnements.", "The attempt: %s feels its way by trial and error."),
    ("La prise : %s trouve un premier appui.", "The foothold: %s finds its first firm ground."),
    ("L'affirmation : %s ose se montrer.", "Self-assertion: %s dares to show itself."),
    ("L'ardeur : %s s'emporte et doit apprendre la mesure.", "Ardour: %s gets carried away and must learn restraint."),
    ("La rencontre : %s se heurte à autrui.", "The encounter: %s comes up against others."),
    ("Le choix : %s décide de sa direction.", "The choice: %s settles its course."),
    ("La constance : %s tient malgré l'obstacle.", "Constancy: %s holds firm despite obstacles."),
    ("Le premier fruit : %s recueille ce qui a été semé.", "The first fruits: %s reaps what was sown."),
    ("Le nouveau départ : %s change de registre.", "A fresh start: %s takes a new tack."),
    ("L'apprentissage : %s se laisse instruire.", "Apprenticeship: %s is willing to be taught."),
    ("L'épreuve : %s est mise au défi de durer.", "The test: %s is challenged to endure."),
    ("La maîtrise : %s devient un savoir-faire.", "Mastery: %s becomes a skill."),
    ("Le cœur du signe : %s au plus pur.", "The heart of the sign: %s at its purest."),
    ("Le rayonnement : %s touche l'entourage.", "Radiance: %s touches the people around it."),
    ("L'échange : %s donne et reçoit.", "Exchange: %s gives and receives."),
    ("La tension : %s doit concilier deux exigences.", "Tension: %s has to reconcile two demands."),
    ("La récolte : %s porte ses fruits au grand jour.", "The harvest: %s bears fruit for all to see."),
    ("Le bilan : %s mesure le chemin parcouru.", "Taking stock: %s measures how far it has come."),
    ("La sagesse naissante : %s se fait plus sobre.", "Dawning wisdom: %s grows more measured."),
    ("La transmission : %s se partage et s'enseigne.", "Passing on: %s is shared and taught."),
    ("Le recul : %s prend de la hauteur.", "Stepping back: %s takes a wider view."),
    ("La responsabilité : %s répond de ses actes.", "Responsibility: %s answers for its actions."),
    ("L'épure : %s se défait du superflu.", "Paring down: %s sheds what it does not need."),
    ("La vision : %s entrevoit le signe suivant.", "Vision: %s glimpses the next sign."),
    ("Le dépassement : %s se met au service d'un but plus large.",
     "Going beyond: %s serves a larger purpose."),
    ("L'accomplissement : %s touche à sa forme achevée.", "Fulfilment: %s nears its complete form."),
    ("Le legs : %s laisse une trace.", "Legacy: %s leaves its mark."),
    ("Le seuil : %s, à maturité ou en excès, s'apprête à se transformer ; degré critique.",
     "The threshold: %s, fully ripe or carried to excess, is about to transform; a critical degree."),
]

# The faces in the Chaldean order, from the first decan of Aries.
FACE_RULERS = [("de Mars", "Mars"), ("du Soleil", "Sun"), ("de Vénus", "Venus"), ("de Mercure", "Mercury"),
               ("de la Lune", "Moon"), ("de Saturne", "Saturn"), ("de Jupiter", "Jupiter")]


def degree_idea(degree):
    """The French and English general idea of a degree 0..359."""
    sign, stage = divmod(degree, 30)
    theme_fr, theme_en = SIGN_THEMES[sign]
    stage_fr, stage_en = STAGES[stage]
    ruler_fr, ruler_en = FACE_RULERS[(degree // 10) % 7]
    fr = stage_fr % theme_fr + " Décan " + ruler_fr + "."
    en = stage_en % theme_en + " " + ruler_en + " decan."
    return fr[0].upper() + fr[1:], en[0].upper() + en[1:]


def degrees(source_class):
    s = source_class("Degres")
    s.empty_first_text = True
    for d in range(360):
        fr, en = degree_idea(d)
        # The first column (the Theban calendar) empty, the general idea in the second.
        s.add(d + 1, "{|" + fr + "}", "{|" + en + "}", str(d), "List2")
    return s
