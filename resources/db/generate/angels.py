#!/usr/bin/env python3
"""Writes the rows of table angels (resources/db/angels/angels.tsv).

Run from the repository root: python3 resources/db/generate/angels.py
The output is kept in the repository; the build only reads it.

The seventy-two angels in their traditional order, each with the meaning of its
name and the gifts tradition ascribes to it, in our own words. Angel n (0-based)
rules the Sun between 5n and 5n + 5 degrees of the tropical zodiac, the degrees
n, n + 72, n + 144, n + 216 and n + 288 (five days of the year), and the twenty
minutes of the day that begin at n x 20 minutes. The dates are those of an
ordinary year (2001, noon UT), from the Sun's apparent longitude by the short
series of Meeus (Astronomical Algorithms, ch. 25: within 0.01 degree), so they
may shift by a day from one year to the next.
"""
import datetime
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "angels", "angels.tsv")

# Name, meaning (FR, EN), gifts (FR, EN).
ANGELS = [
    ("Vehuiah", "Dieu élevé au-dessus de toutes choses", "God exalted above all things",
     "La volonté, l'initiative et l'esprit pionnier ; le courage de commencer.",
     "Will, initiative and a pioneering spirit; the courage to begin."),
    ("Jeliel", "Dieu secourable", "God who helps",
     "L'entente du couple, la fidélité et la réconciliation après la querelle.",
     "Harmony between partners, fidelity and reconciliation after a quarrel."),
    ("Sitael", "Dieu, espérance de toutes les créatures", "God, hope of all creatures",
     "La protection dans l'adversité, le sens de la construction et la magnanimité.",
     "Protection in adversity, a gift for building and magnanimity."),
    ("Elemiah", "Dieu caché", "Hidden God",
     "Les voyages, les découvertes et le calme qui revient après les troubles.",
     "Journeys, discoveries and calm returning after troubled times."),
    ("Mahasiah", "Dieu sauveur", "God the saviour",
     "La facilité d'apprendre, la paix avec chacun et le goût des choses de l'esprit.",
     "Ease in learning, peace with everyone and a taste for things of the mind."),
    ("Lelahel", "Dieu louable", "Praiseworthy God",
     "La lumière intérieure, la guérison et la réputation acquise par les arts et les sciences.",
     "Inner light, healing and a name made through the arts and sciences."),
    ("Achaiah", "Dieu bon et patient", "God good and patient",
     "La patience et la compréhension des secrets de la nature.",
     "Patience and an understanding of nature's secrets."),
    ("Cahetel", "Dieu adorable", "God worthy of worship",
     "La bénédiction des récoltes, le travail fécond et la réussite matérielle.",
     "Blessed harvests, fruitful work and material success."),
    ("Haziel", "Dieu de miséricorde", "God of mercy",
     "Le pardon, la bienveillance et l'amitié sincère.",
     "Forgiveness, goodwill and sincere friendship."),
    ("Aladiah", "Dieu propice", "Propitious God",
     "La grâce, la régénération et le retour de la santé.",
     "Grace, renewal and the return of health."),
    ("Lauviah", "Dieu loué et exalté", "God praised and exalted",
     "La victoire, la renommée et la confiance en soi.",
     "Victory, renown and self-confidence."),
    ("Hahaiah", "Dieu refuge", "God the refuge",
     "La paix intérieure, les rêves révélateurs et l'intuition.",
     "Inner peace, telling dreams and intuition."),
    ("Iezalel", "Dieu glorifié en toutes choses", "God glorified in all things",
     "La fidélité, l'amitié, la réconciliation et la mémoire.",
     "Fidelity, friendship, reconciliation and memory."),
    ("Mebahel", "Dieu conservateur", "God who preserves",
     "La justice, la vérité et la défense des opprimés.",
     "Justice, truth and the defence of the oppressed."),
    ("Hariel", "Dieu créateur", "God the creator",
     "La pureté d'intention, les découvertes utiles et le sens du sacré.",
     "Pure intent, useful discoveries and a sense of the sacred."),
    ("Hekamiah", "Dieu qui érige l'univers", "God who raises the universe",
     "La loyauté, le sens du commandement et la franchise.",
     "Loyalty, a gift for leadership and frankness."),
    ("Lauviah", "Dieu admirable", "Admirable God",
     "Les révélations en songe, la musique et la poésie.",
     "Revelations in dreams, music and poetry."),
    ("Caliel", "Dieu prompt à exaucer", "God swift to answer",
     "La vérité mise au jour, la justice et le secours dans l'embarras.",
     "Truth brought to light, justice and help in difficulty."),
    ("Leuviah", "Dieu qui exauce les pécheurs", "God who hears sinners",
     "La mémoire, l'intelligence et la force de supporter l'adversité.",
     "Memory, intelligence and the strength to bear adversity."),
    ("Pahaliah", "Dieu rédempteur", "God the redeemer",
     "La vocation, la vie spirituelle et la rectitude morale.",
     "Vocation, spiritual life and moral uprightness."),
    ("Nelchael", "Dieu seul et unique", "God one and only",
     "Le goût de l'étude : mathématiques, géométrie et astronomie.",
     "A love of study: mathematics, geometry and astronomy."),
    ("Ieiaiel", "La droite de Dieu", "The right hand of God",
     "La renommée, la fortune, le commerce et les voyages.",
     "Renown, fortune, trade and travel."),
    ("Melahel", "Dieu qui délivre des maux", "God who frees from evils",
     "Les plantes qui guérissent, l'amour de la nature et les voyages sans danger.",
     "Healing plants, a love of nature and safe journeys."),
    ("Haheuiah", "Dieu bon par lui-même", "God good in Himself",
     "La protection, l'indulgence et la sincérité.",
     "Protection, indulgence and sincerity."),
    ("Nith-Haiah", "Dieu qui donne la sagesse", "God who gives wisdom",
     "La sagesse, la méditation et la connaissance des choses cachées.",
     "Wisdom, meditation and knowledge of hidden things."),
    ("Haaiah", "Dieu caché", "Hidden God",
     "La diplomatie, le sens politique et la contemplation.",
     "Diplomacy, political sense and contemplation."),
    ("Ierathel", "Dieu qui punit les méchants", "God who punishes the wicked",
     "La liberté, le goût de civiliser et de répandre la lumière.",
     "Freedom and the wish to civilise and spread light."),
    ("Seheiah", "Dieu qui guérit les malades", "God who heals the sick",
     "La longévité, la santé et la protection contre les accidents.",
     "Long life, health and protection from accidents."),
    ("Reiiel", "Dieu prompt à secourir", "God swift to help",
     "La délivrance, la méditation et la foi.",
     "Deliverance, meditation and faith."),
    ("Omael", "Dieu patient", "Patient God",
     "La patience, la fécondité et la joie de vivre.",
     "Patience, fertility and the joy of living."),
    ("Lecabel", "Dieu qui inspire", "God who inspires",
     "Le talent, l'ordre, la précision et le soin de la terre.",
     "Talent, order, precision and care of the land."),
    ("Vasariah", "Dieu juste", "Just God",
     "La justice, la clémence, l'éloquence et la mémoire.",
     "Justice, clemency, eloquence and memory."),
    ("Iehuiah", "Dieu qui connaît toutes choses", "God who knows all things",
     "Le discernement, la loyauté et le respect des engagements.",
     "Discernment, loyalty and respect for commitments."),
    ("Lehahiah", "Dieu clément", "Merciful God",
     "La paix, la confiance et la fidélité dans le service.",
     "Peace, trust and faithfulness in service."),
    ("Chavakiah", "Dieu qui donne la joie", "God who gives joy",
     "La réconciliation, la paix des familles et le partage équitable des héritages.",
     "Reconciliation, peace in families and fair sharing of inheritances."),
    ("Menadel", "Dieu adorable", "God worthy of worship",
     "Le travail, la vocation, la place conservée et la liberté retrouvée.",
     "Work, vocation, a position kept and freedom regained."),
    ("Aniel", "Dieu des vertus", "God of virtues",
     "La force de franchir les obstacles, la victoire et la renommée par le savoir.",
     "The strength to break through obstacles, victory and renown through knowledge."),
    ("Haamiah", "Dieu, espérance de toutes les créatures", "God, hope of all creatures",
     "La vérité, le sens du rituel et la protection contre la violence.",
     "Truth, a sense of ritual and protection from violence."),
    ("Rehael", "Dieu qui accueille les pécheurs", "God who receives sinners",
     "La guérison, l'amour filial et le respect.",
     "Healing, filial love and respect."),
    ("Ieiazel", "Dieu qui réjouit", "God who gladdens",
     "La consolation, les livres, l'imprimerie et la délivrance.",
     "Consolation, books, printing and deliverance."),
    ("Hahahel", "Dieu en trois personnes", "God in three persons",
     "La foi, le sens de la mission et le dévouement.",
     "Faith, a sense of mission and devotion."),
    ("Mikael", "Semblable à Dieu", "Who is like God",
     "L'ordre dans les affaires publiques, la loyauté et les voyages sûrs.",
     "Order in public affairs, loyalty and safe travel."),
    ("Veuliah", "Roi dominateur", "Ruling king",
     "La prospérité et la réussite des entreprises.",
     "Prosperity and success in undertakings."),
    ("Ielahiah", "Dieu éternel", "Eternal God",
     "La protection dans les procès, le courage et le succès.",
     "Protection in lawsuits, courage and success."),
    ("Sealiah", "Moteur de toutes choses", "Mover of all things",
     "La santé, l'humilité et la vitalité de la nature.",
     "Health, humility and the vitality of nature."),
    ("Ariel", "Dieu révélateur", "God the revealer",
     "Les révélations, les trésors cachés, les songes et la perception fine.",
     "Revelations, hidden treasures, dreams and keen perception."),
    ("Asaliah", "Dieu juste qui montre la vérité", "Just God who shows the truth",
     "La contemplation, la vérité et l'intégrité.",
     "Contemplation, truth and integrity."),
    ("Mihael", "Dieu, père secourable", "God, the helping father",
     "L'harmonie conjugale, la fécondité et la paix.",
     "Harmony in marriage, fertility and peace."),
    ("Vehuel", "Dieu grand et élevé", "God great and lofty",
     "La générosité, la grandeur d'âme et le goût des lettres.",
     "Generosity, greatness of soul and a love of letters."),
    ("Daniel", "Le signe des miséricordes", "The sign of mercy",
     "L'éloquence, la décision et la miséricorde.",
     "Eloquence, decisiveness and mercy."),
    ("Hahasiah", "Dieu caché", "Hidden God",
     "L'élévation de l'âme, l'art de soigner et la sagesse.",
     "Elevation of the soul, the art of healing and wisdom."),
    ("Imamiah", "Dieu élevé au-dessus de toutes choses", "God exalted above all things",
     "La force devant l'adversité, la protection en voyage et la délivrance des captifs.",
     "Strength in adversity, protection when travelling and freedom for captives."),
    ("Nanael", "Dieu qui abaisse les orgueilleux", "God who humbles the proud",
     "Les sciences, la méditation et l'enseignement.",
     "The sciences, meditation and teaching."),
    ("Nithael", "Roi des cieux", "King of the heavens",
     "La longévité, la stabilité et la bonne réputation.",
     "Long life, stability and a good name."),
    ("Mebahiah", "Dieu éternel", "Eternal God",
     "La morale, la piété, la consolation et le désir d'enfants.",
     "Morality, piety, consolation and the wish for children."),
    ("Poiel", "Dieu qui soutient l'univers", "God who upholds the universe",
     "La renommée, la fortune et la modestie.",
     "Renown, fortune and modesty."),
    ("Nemamiah", "Dieu louable", "Praiseworthy God",
     "La prospérité, le courage et le sens de la stratégie.",
     "Prosperity, courage and a sense of strategy."),
    ("Ieialel", "Dieu qui exauce les générations", "God who answers the generations",
     "La guérison des chagrins, le courage et la clarté du regard.",
     "The healing of sorrows, courage and clear sight."),
    ("Harahel", "Dieu qui connaît toutes choses", "God who knows all things",
     "La fécondité, les archives, les finances et l'intelligence.",
     "Fertility, archives, finance and intelligence."),
    ("Mitzrael", "Dieu qui soulage les opprimés", "God who comforts the oppressed",
     "La guérison de l'esprit, la fidélité et l'obéissance juste.",
     "Healing of the mind, fidelity and rightful obedience."),
    ("Umabel", "Dieu au-dessus de toutes choses", "God above all things",
     "L'amitié, l'astronomie et les sciences physiques.",
     "Friendship, astronomy and the physical sciences."),
    ("Iah-Hel", "Être suprême", "Supreme Being",
     "La sagesse, le goût de la solitude et la paix du couple.",
     "Wisdom, a taste for solitude and peace between partners."),
    ("Anauel", "Dieu infiniment bon", "God infinitely good",
     "Le commerce, la santé et l'unité.",
     "Trade, health and unity."),
    ("Mehiel", "Dieu qui vivifie toutes choses", "God who gives life to all things",
     "L'inspiration, l'écriture et l'éloquence.",
     "Inspiration, writing and eloquence."),
    ("Damabiah", "Dieu, fontaine de sagesse", "God, fountain of wisdom",
     "La protection sur les eaux, la réussite des entreprises et la sagesse.",
     "Protection on the water, success in undertakings and wisdom."),
    ("Manakel", "Dieu qui soutient et entretient toutes choses", "God who supports and sustains all things",
     "Le calme, le sommeil paisible, la douceur et la guérison.",
     "Calm, peaceful sleep, gentleness and healing."),
    ("Eiael", "Dieu, délices des enfants des hommes", "God, delight of the children of men",
     "La consolation, la longévité et l'étude des sciences anciennes.",
     "Consolation, long life and the study of ancient sciences."),
    ("Habuhiah", "Dieu qui donne avec largesse", "God who gives freely",
     "La santé, l'agriculture et la fécondité.",
     "Health, agriculture and fertility."),
    ("Rochel", "Dieu qui voit tout", "God who sees all",
     "Les objets perdus retrouvés, la justice et les successions.",
     "Lost things found, justice and inheritances."),
    ("Jabamiah", "Verbe qui produit toutes choses", "Word that brings forth all things",
     "La régénération, l'harmonie et la philosophie.",
     "Renewal, harmony and philosophy."),
    ("Haiaiel", "Dieu, maître de l'univers", "God, master of the universe",
     "La protection, le courage et la victoire.",
     "Protection, courage and victory."),
    ("Mumiah", "Fin de toutes choses", "End of all things",
     "L'accomplissement, le renouveau, la médecine et la longévité.",
     "Completion, renewal, medicine and long life."),
]

MONTHS_FR = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
             "novembre", "décembre"]
MONTHS_EN = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
             "November", "December"]


def sun_longitude(jd):
    """The Sun's apparent longitude in degrees (Meeus, ch. 25, low accuracy)."""
    t = (jd - 2451545.0) / 36525.0
    l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t
    m = math.radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t)
    c = ((1.914602 - 0.004817 * t - 0.000014 * t * t) * math.sin(m) + (0.019993 - 0.000101 * t) * math.sin(2 * m)
         + 0.000289 * math.sin(3 * m))
    omega = math.radians(125.04 - 1934.136 * t)
    return (l0 + c - 0.00569 - 0.00478 * math.sin(omega)) % 360.0


def days_of_year():
    """(date, Sun's longitude at noon UT) for each day of 2001."""
    jd0 = 2451911.0  # 1 January 2001, 12h UT
    day = datetime.date(2001, 1, 1)
    for i in range(365):
        yield day + datetime.timedelta(days=i), sun_longitude(jd0 + i)


def date_fr(d):
    return ("1er" if d.day == 1 else str(d.day)) + " " + MONTHS_FR[d.month - 1]


def date_en(d):
    return f"{MONTHS_EN[d.month - 1]} {d.day}"


def dates_of(n, days):
    """The span of the Sun's five degrees and the five days of the angel's degree."""
    # Listed from the spring equinox on, so a span over the year's end stays in order.
    def from_march(d):
        return (d.month - 3) % 12 * 100 + d.day

    span = sorted((d for d, lon in days if int(lon // 5) == n), key=from_march)
    own = sorted((d for d, lon in days if int(lon % 72) == n), key=from_march)
    fr = (f"Du {date_fr(span[0])} au {date_fr(span[-1])} ; jours : " + ", ".join(date_fr(d) for d in own) + ".")
    en = (f"From {date_en(span[0])} to {date_en(span[-1])}; days: " + ", ".join(date_en(d) for d in own) + ".")
    return fr, en


def hours_of(n):
    start, end = n * 20, n * 20 + 20
    fr = f"De {start // 60} h {start % 60:02d} à {end // 60} h {end % 60:02d}"
    en = f"From {start // 60:02d}:{start % 60:02d} to {end // 60:02d}:{end % 60:02d}"
    return fr, en


def main():
    assert len(ANGELS) == 72
    days = list(days_of_year())
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("Indx\tNom\tTraduction\tETrad\tactio\tEactio\tjour\tEjour\tHeure\tEHeure\n")
        for n, (name, trad, trad_e, actio, actio_e) in enumerate(ANGELS):
            jour, jour_e = dates_of(n, days)
            heure, heure_e = hours_of(n)
            f.write("\t".join([str(n + 1), name, trad, trad_e, actio, actio_e, jour, jour_e, heure, heure_e]) + "\n")


if __name__ == "__main__":
    main()
