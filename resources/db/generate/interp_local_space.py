"""Texts of local space (source astrogeo): what the direction of each body from the
birthplace brings, points 0 to 11. "(*secure*)" is replaced by the program with a
sentence on the body's nature in the chart."""

# (point key, French text, English text)
ASTROGEO = [
    ("Soleil",
     "Ligne du Soleil : la direction de l'affirmation de soi et de la reconnaissance. On y trouve plus facilement "
     "sa place, son autorité et l'envie de briller. (*secure*)",
     "Sun line: the direction of self-assertion and recognition. There one finds one's place, one's authority and "
     "the wish to shine more easily. (*secure*)"),
    ("Lune",
     "Ligne de la Lune : la direction du foyer, de la famille et de la sensibilité. Elle convient au logement, "
     "au repos et à tout ce qui nourrit. (*secure*)",
     "Moon line: the direction of home, family and feeling. It suits dwelling, rest and all that nurtures. "
     "(*secure*)"),
    ("Mercure",
     "Ligne de Mercure : la direction des échanges, des études et du commerce. Les contacts s'y nouent vite, les "
     "idées y circulent. (*secure*)",
     "Mercury line: the direction of exchange, study and trade. Contacts are made quickly there and ideas flow. "
     "(*secure*)"),
    ("Vénus",
     "Ligne de Vénus : la direction de l'amour, de l'amitié et des arts. On y rencontre, on s'y plaît, on y "
     "trouve l'harmonie. (*secure*)",
     "Venus line: the direction of love, friendship and the arts. There one meets people, feels at ease and finds "
     "harmony. (*secure*)"),
    ("Mars",
     "Ligne de Mars : la direction de l'action, de la compétition et de l'effort physique. Elle stimule, mais peut "
     "aussi attiser les conflits. (*secure*)",
     "Mars line: the direction of action, competition and physical effort. It spurs on, but can also stir up "
     "conflict. (*secure*)"),
    ("Jupiter",
     "Ligne de Jupiter : la direction de l'expansion, de la chance et des protections. Elle favorise les projets, "
     "les études supérieures et les voyages lointains. (*secure*)",
     "Jupiter line: the direction of growth, luck and support. It favours plans, higher studies and long journeys. "
     "(*secure*)"),
    ("Saturne",
     "Ligne de Saturne : la direction du travail de longue haleine, des responsabilités et de la rigueur. Ce qui "
     "s'y construit est lent mais durable. (*secure*)",
     "Saturn line: the direction of long work, responsibility and discipline. What is built there is slow but "
     "lasting. (*secure*)"),
    ("Uranus",
     "Ligne d'Uranus : la direction des changements soudains, de l'indépendance et de l'innovation. Elle réveille, "
     "libère et parfois bouscule. (*secure*)",
     "Uranus line: the direction of sudden change, independence and innovation. It awakens, frees and sometimes "
     "upsets. (*secure*)"),
    ("Neptune",
     "Ligne de Neptune : la direction du rêve, de la spiritualité et de l'inspiration. Elle ouvre à l'imaginaire ; "
     "les illusions y sont aussi plus faciles. (*secure*)",
     "Neptune line: the direction of dreams, spirituality and inspiration. It opens the imagination; illusions "
     "come more easily there too. (*secure*)"),
    ("Pluton",
     "Ligne de Pluton : la direction des transformations profondes et du pouvoir. Ce qui s'y vit est intense et "
     "laisse rarement indifférent. (*secure*)",
     "Pluto line: the direction of deep transformation and power. What is lived there is intense and seldom "
     "leaves one unmoved. (*secure*)"),
    ("Noeud Nord",
     "Ligne du Nœud Nord : la direction de l'évolution et des rencontres qui font avancer. On y est poussé vers "
     "ce que l'on doit apprendre. (*secure*)",
     "North Node line: the direction of growth and of meetings that move one forward. There one is drawn towards "
     "what is to be learnt. (*secure*)"),
    ("Noeud Sud",
     "Ligne du Nœud Sud : la direction du connu et des acquis. On s'y sent en terrain familier, au risque de s'y "
     "enfermer dans ses habitudes. (*secure*)",
     "South Node line: the direction of the familiar and of what is already mastered. One feels on known ground "
     "there, at the risk of getting stuck in old habits. (*secure*)"),
]


def astrogeo(Source, KEY):
    s = Source("astrogeo")
    keys = {v: k for k, v in KEY.items() if k <= 11}
    for key, fr, en in ASTROGEO:
        s.add(keys[key], fr, en, key)
    return s
