"""Texts of the fixed stars (source Star): four lines, the name, the nature after the
planets of the tradition, keywords and a short reading. A star is found by the key
the program makes of its name as the edition shows it (accents of the lower-case
letters removed, at most 11 characters, the first letter upper-case without accent),
so a star whose two names give two keys has one row under each."""

import unicodedata

from interp_stars_catalogue import CATALOGUE, nature

PLAIN = str.maketrans("àâäèéêïûü", "aaaeeeiuu")


def star_key(name):
    key = name.translate(PLAIN)[:11]
    if not key:
        return key
    first = unicodedata.normalize("NFD", key[0])[0].upper()
    return first + key[1:]


# (French name, English name, French nature, English nature, French keywords,
#  English keywords, French text, English text)
STARS = [
    ("Aldebaran", "Aldebaran", "de la nature de Mars", "of the nature of Mars",
     "intégrité, courage, réussite par l'honneur", "integrity, courage, success through honour",
     "L'œil du Taureau, l'une des quatre étoiles royales. Elle promet élévation et reconnaissance à qui reste droit ; "
     "la réussite se perd si elle est obtenue par la ruse.",
     "The eye of the Bull, one of the four royal stars. It promises advancement and recognition to those who stay "
     "honest; success won by cunning is lost."),
    ("Algol", "Algol", "de la nature de Saturne et de Jupiter", "of the nature of Saturn and Jupiter",
     "passion intense, force brute, perte de la tête", "intense passion, raw force, losing one's head",
     "La tête de Méduse, réputée la plus violente du ciel. Elle donne une énergie qui doit être maîtrisée ; bien "
     "canalisée, elle fait affronter ce que d'autres fuient.",
     "The head of Medusa, reputed the most violent star in the sky. It gives an energy that must be kept under "
     "control; well channelled, it lets one face what others run from."),
    ("Antarès", "Antares", "de la nature de Mars et de Jupiter", "of the nature of Mars and Jupiter",
     "ardeur, audace, stratégie", "ardour, daring, strategy",
     "Le cœur du Scorpion, étoile royale. Elle donne l'ardeur du combattant et le goût du risque ; l'obstination "
     "mal placée en est l'écueil.",
     "The heart of the Scorpion, a royal star. It gives the fighter's ardour and a taste for risk; misplaced "
     "obstinacy is its pitfall."),
    ("Régulus", "Regulus", "de la nature de Mars et de Jupiter", "of the nature of Mars and Jupiter",
     "noblesse, commandement, magnanimité", "nobility, command, magnanimity",
     "Le cœur du Lion, étoile royale. Elle élève et donne l'autorité, à condition de ne pas chercher la vengeance : "
     "la grandeur d'âme garde ce qu'elle accorde.",
     "The heart of the Lion, a royal star. It brings advancement and authority, provided revenge is not sought: "
     "magnanimity keeps what the star grants."),
    ("Sirius", "Sirius", "de la nature de Jupiter et de Mars", "of the nature of Jupiter and Mars",
     "ambition, ferveur, renommée", "ambition, fervour, renown",
     "L'étoile la plus brillante du ciel. Elle donne un élan et une ferveur qui attirent l'attention ; l'œuvre "
     "accomplie dure au-delà de son auteur.",
     "The brightest star in the sky. It gives a drive and fervour that draw attention; work achieved outlives its "
     "maker."),
    ("Spica", "Spica", "de la nature de Vénus et de Mars", "of the nature of Venus and Mars",
     "talent, protection, dons", "talent, protection, gifts",
     "L'épi de la Vierge, l'une des étoiles les plus favorables. Elle apporte talents et protection ; ce qui est "
     "semé avec soin porte du fruit.",
     "The Virgin's ear of wheat, one of the most favourable stars. It brings talents and protection; what is sown "
     "with care bears fruit."),
    ("Véga", "Vega", "de la nature de Vénus et de Mercure", "of the nature of Venus and Mercury",
     "art, charisme, idéal", "art, charisma, ideal",
     "L'étoile de la Lyre. Elle donne le goût des arts et un charme qui touche le public ; le risque est de "
     "préférer l'apparence à la substance.",
     "The star of the Lyre. It gives a taste for the arts and a charm that reaches the public; the risk is valuing "
     "appearance over substance."),
    ("Arcturus", "Arcturus", "de la nature de Mars et de Jupiter", "of the nature of Mars and Jupiter",
     "initiative, chemin propre, prospérité", "initiative, a path of one's own, prosperity",
     "Le gardien de l'Ourse. Elle pousse à ouvrir sa propre voie plutôt qu'à suivre ; la réussite vient par des "
     "méthodes nouvelles.",
     "The guardian of the Bear. It pushes one to blaze one's own trail rather than follow; success comes through "
     "new methods."),
    ("Fomalhaut", "Fomalhaut", "de la nature de Vénus et de Mercure", "of the nature of Venus and Mercury",
     "idéal, inspiration, pureté des intentions", "ideal, inspiration, purity of intent",
     "La bouche du Poisson austral, étoile royale. Elle donne l'inspiration et un idéal élevé ; elle demande des "
     "intentions pures, faute de quoi les espoirs se dissipent.",
     "The mouth of the Southern Fish, a royal star. It gives inspiration and a high ideal; it demands pure motives, "
     "or hopes come to nothing."),
    ("Bételgeuse", "Betelgeuse", "de la nature de Mars et de Mercure", "of the nature of Mars and Mercury",
     "succès, vivacité, distinction", "success, liveliness, distinction",
     "L'épaule d'Orion. Elle favorise le succès durable et la distinction, gagnés par une action vive et résolue.",
     "The shoulder of Orion. It favours lasting success and distinction, won by quick and resolute action."),
    ("Pollux", "Pollux", "de la nature de Mars", "of the nature of Mars",
     "combativité, audace, sens critique", "combativeness, daring, critical sense",
     "La tête du second Gémeau. Elle donne une énergie combative et un esprit acéré ; la dureté des mots en est "
     "le revers.",
     "The head of the second Twin. It gives a fighting energy and a sharp mind; harsh words are the flip side."),
    ("Castor", "Castor", "de la nature de Mercure", "of the nature of Mercury",
     "intelligence, écriture, retournements", "intelligence, writing, reversals",
     "La tête du premier Gémeau. Elle donne la vivacité d'esprit et le goût de l'écrit ; la fortune peut connaître "
     "des retournements.",
     "The head of the first Twin. It gives quickness of mind and a taste for writing; fortune can turn."),
    ("Procyon", "Procyon", "de la nature de Mercure et de Mars", "of the nature of Mercury and Mars",
     "activité, réussite rapide, impatience", "activity, quick success, impatience",
     "Le petit Chien. Elle apporte une réussite rapide par l'activité ; ce qui monte vite demande à être consolidé.",
     "The Little Dog. It brings quick success through activity; what rises fast needs consolidating."),
    ("Capella", "Capella", "de la nature de Mars et de Mercure", "of the nature of Mars and Mercury",
     "curiosité, savoir, indépendance", "curiosity, learning, independence",
     "La chèvre du Cocher. Elle donne la curiosité, le goût d'apprendre et un esprit indépendant.",
     "The goat of the Charioteer. It gives curiosity, a love of learning and an independent mind."),
    ("Rigel", "Rigel", "de la nature de Jupiter et de Mars", "of the nature of Jupiter and Mars",
     "enseignement, savoir-faire, renommée", "teaching, skill, renown",
     "Le pied d'Orion. Elle favorise la transmission du savoir et le savoir-faire reconnu.",
     "The foot of Orion. It favours passing on knowledge and skill that earns recognition."),
    ("Étoile polaire", "Polaris", "de la nature de Saturne et de Vénus", "of the nature of Saturn and Venus",
     "orientation, constance, but", "direction, constancy, aim",
     "L'étoile fixe autour de laquelle le ciel tourne. Elle donne le sens de la direction et la constance dans le "
     "but poursuivi.",
     "The star the sky turns around. It gives a sense of direction and steadiness in pursuing an aim."),
]


def catalogue_rows():
    """The catalogue's other stars in the rows of STARS: the reading is the star's place
    in its figure followed by its keynote."""
    rows = []
    for fr, en, code, place_fr, place_en, kw_fr, kw_en, key_fr, key_en in CATALOGUE:
        nat_fr, nat_en = nature(code)
        rows.append((fr, en, nat_fr, nat_en, kw_fr, kw_en, place_fr + ". " + key_fr, place_en + ". " + key_en))
    return rows


def stars(Source):
    s = Source("Star")
    counter = 1
    for fr, en, nat_fr, nat_en, kw_fr, kw_en, text_fr, text_en in STARS + catalogue_rows():
        fr_text = "\n".join([fr, nat_fr, kw_fr, text_fr])
        en_text = "\n".join([en, nat_en, kw_en, text_en])
        for key in dict.fromkeys([star_key(fr), star_key(en)]):
            s.add(counter, fr_text, en_text, key)
            counter += 1
    return s
