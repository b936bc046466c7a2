"""Texts of the lunar mansions (source demeures): the 27 nakshatras of the Indian
zodiac and Abhijit, the 28th of the older lists. A mansion is found by the first
11 characters of its name, as its links give it, in I1 and I2."""

# (name, French span, English span, French text, English text)
MANSIONS = [
    ("Ashwini", "0° à 13°20' Bélier", "0° to 13°20' Aries",
     "Gouvernée par Ketu, placée sous les Ashvins, médecins des dieux ; symbole : la tête de cheval. Rapidité, "
     "élan des commencements, don de guérir. Elle pousse à agir vite, parfois avant d'avoir mûri.",
     "Ruled by Ketu; deity: the Ashvins, physicians of the gods; symbol: a horse's head. Swiftness, the drive of "
     "beginnings, a gift for healing. It urges quick action, sometimes before the time is ripe."),
    ("Bharani", "13°20' à 26°40' Bélier", "13°20' to 26°40' Aries",
     "Gouvernée par Vénus, placée sous Yama ; symbole : la matrice. Porter, contenir, mener à terme. Force de "
     "caractère et intensité des désirs, qui demandent de la mesure.",
     "Ruled by Venus; deity: Yama; symbol: the womb. Bearing, holding, bringing to term. Strength of character and "
     "intense desires, which call for restraint."),
    ("Krittika", "26°40' Bélier à 10° Taureau", "26°40' Aries to 10° Taurus",
     "Gouvernée par le Soleil, placée sous Agni, le feu ; symbole : la lame. Trancher, purifier, aller droit au "
     "but. Détermination et franchise, parfois coupante.",
     "Ruled by the Sun; deity: Agni, god of fire; symbol: the blade. Cutting, purifying, going straight to the "
     "point. Determination and frankness, at times cutting."),
    ("Rohini", "10° à 23°20' Taureau", "10° to 23°20' Taurus",
     "Gouvernée par la Lune, placée sous Prajapati, le créateur ; symbole : le char. Croissance, fertilité, "
     "beauté et goût des biens de ce monde. L'une des demeures les plus favorables.",
     "Ruled by the Moon; deity: Prajapati, the creator; symbol: the cart. Growth, fertility, beauty and a taste for "
     "worldly goods. One of the most favourable mansions."),
    ("Mrigashira", "23°20' Taureau à 6°40' Gémeaux", "23°20' Taurus to 6°40' Gemini",
     "Gouvernée par Mars, placée sous Soma ; symbole : la tête de cerf. Chercher, explorer, questionner. "
     "Curiosité toujours en éveil, difficulté à se fixer.",
     "Ruled by Mars; deity: Soma; symbol: the deer's head. Seeking, exploring, questioning. A curiosity that never "
     "sleeps and some difficulty settling down."),
    ("Ardra", "6°40' à 20° Gémeaux", "6°40' to 20° Gemini",
     "Gouvernée par Rahu, placée sous Rudra, le dieu de l'orage ; symbole : la larme. Tempêtes, bouleversements "
     "et renouveau qui les suit. L'épreuve y devient lucidité.",
     "Ruled by Rahu; deity: Rudra, the storm god; symbol: the teardrop. Storms, upheavals and the renewal that "
     "follows them. Here hardship turns into clarity."),
    ("Punarvasu", "20° Gémeaux à 3°20' Cancer", "20° Gemini to 3°20' Cancer",
     "Gouvernée par Jupiter, placée sous Aditi, la mère des dieux ; symbole : le carquois. Le retour de la "
     "lumière : reprendre, recommencer, retrouver sa maison. Générosité et optimisme.",
     "Ruled by Jupiter; deity: Aditi, mother of the gods; symbol: the quiver. The return of the light: resuming, "
     "starting again, coming home. Generosity and optimism."),
    ("Pushya", "3°20' à 16°40' Cancer", "3°20' to 16°40' Cancer",
     "Gouvernée par Saturne, placée sous Brihaspati, le maître des dieux ; symbole : le pis de la vache. Nourrir, "
     "protéger, transmettre. Réputée la plus bienfaisante des demeures.",
     "Ruled by Saturn; deity: Brihaspati, teacher of the gods; symbol: the cow's udder. Nourishing, protecting, "
     "handing on. Considered the most beneficent of the mansions."),
    ("Ashlesha", "16°40' à 30° Cancer", "16°40' to 30° Cancer",
     "Gouvernée par Mercure, placée sous les Nagas, les serpents ; symbole : le serpent lové. Esprit pénétrant, "
     "emprise, habileté. Elle demande de la loyauté dans l'usage de son pouvoir.",
     "Ruled by Mercury; deity: the Nagas, the serpents; symbol: the coiled serpent. A penetrating mind, influence "
     "over others, skill. It calls for fair dealing in the use of its power."),
    ("Magha", "0° à 13°20' Lion", "0° to 13°20' Leo",
     "Gouvernée par Ketu, placée sous les Pitris, les ancêtres ; symbole : le trône. Lignée, rang, tradition. "
     "Le sens de l'honneur et de ce que l'on doit à ceux qui précèdent.",
     "Ruled by Ketu; deity: the Pitris, the ancestors; symbol: the throne. Lineage, rank, tradition. A sense of "
     "honour and of what is owed to those who came before."),
    ("Purva Phalguni", "13°20' à 26°40' Lion", "13°20' to 26°40' Leo",
     "Gouvernée par Vénus, placée sous Bhaga, dieu du bonheur partagé ; symbole : le lit de repos. Plaisir, "
     "détente, amour et créativité.",
     "Ruled by Venus; deity: Bhaga, god of shared happiness; symbol: the couch. Pleasure, rest, love and creativity."),
    ("Uttara Phalguni", "26°40' Lion à 10° Vierge", "26°40' Leo to 10° Virgo",
     "Gouvernée par le Soleil, placée sous Aryaman, dieu des alliances ; symbole : le lit. Contrats, mariage, "
     "fidélité à la parole donnée, soutien des autres.",
     "Ruled by the Sun; deity: Aryaman, god of alliances; symbol: the bed. Contracts, marriage, keeping one's word, "
     "support for others."),
    ("Hasta", "10° à 23°20' Vierge", "10° to 23°20' Virgo",
     "Gouvernée par la Lune, placée sous Savitri, le Soleil qui vivifie ; symbole : la main. Adresse, métier, "
     "sens pratique et humour.",
     "Ruled by the Moon; deity: Savitar, the quickening Sun; symbol: the hand. Dexterity, craft, practical sense "
     "and humour."),
    ("Chitra", "23°20' Vierge à 6°40' Balance", "23°20' Virgo to 6°40' Libra",
     "Gouvernée par Mars, placée sous Vishvakarman, l'architecte céleste ; symbole : le joyau. Dessiner, "
     "construire, embellir ; le goût de la forme juste.",
     "Ruled by Mars; deity: Vishvakarman, the celestial architect; symbol: the jewel. Designing, building, "
     "adorning; an eye for the right form."),
    ("Swati", "6°40' à 20° Balance", "6°40' to 20° Libra",
     "Gouvernée par Rahu, placée sous Vayu, le vent ; symbole : la jeune pousse courbée par le vent. "
     "Indépendance, souplesse, sens du commerce.",
     "Ruled by Rahu; deity: Vayu, the wind; symbol: the young shoot bent by the wind. Independence, flexibility, a "
     "gift for trade."),
    ("Vishakha", "20° Balance à 3°20' Scorpion", "20° Libra to 3°20' Scorpio",
     "Gouvernée par Jupiter, placée sous Indra et Agni ; symbole : l'arc de triomphe. Un but poursuivi avec "
     "constance, l'ambition qui finit par l'emporter.",
     "Ruled by Jupiter; deities: Indra and Agni; symbol: the triumphal arch. An aim pursued steadily, ambition that "
     "wins in the end."),
    ("Anuradha", "3°20' à 16°40' Scorpion", "3°20' to 16°40' Scorpio",
     "Gouvernée par Saturne, placée sous Mitra, dieu de l'amitié ; symbole : le lotus. Amitié, dévouement, "
     "coopération ; réussir loin de chez soi.",
     "Ruled by Saturn; deity: Mitra, god of friendship; symbol: the lotus. Friendship, devotion, cooperation; "
     "success far from home."),
    ("Jyeshtha", "16°40' à 30° Scorpion", "16°40' to 30° Scorpio",
     "Gouvernée par Mercure, placée sous Indra, roi des dieux ; symbole : la boucle d'oreille. L'aîné, celui qui "
     "protège et porte les responsabilités.",
     "Ruled by Mercury; deity: Indra, king of the gods; symbol: the earring. The eldest, the one who protects and "
     "carries responsibility."),
    ("Mula", "0° à 13°20' Sagittaire", "0° to 13°20' Sagittarius",
     "Gouvernée par Ketu, placée sous Nirriti, la dissolution ; symbole : les racines. Aller à la racine des "
     "choses, déraciner, chercher ; des pertes qui libèrent.",
     "Ruled by Ketu; deity: Nirriti, dissolution; symbol: the roots. Going to the root of things, uprooting, "
     "searching; losses that set free."),
    ("Purva Ashadha", "13°20' à 26°40' Sagittaire", "13°20' to 26°40' Sagittarius",
     "Gouvernée par Vénus, placée sous Apas, les eaux ; symbole : l'éventail. Conviction, purification, la "
     "victoire qui ne se laisse pas abattre.",
     "Ruled by Venus; deity: Apas, the waters; symbol: the fan. Conviction, purification, a will to win that "
     "refuses defeat."),
    ("Uttara Ashadha", "26°40' Sagittaire à 10° Capricorne", "26°40' Sagittarius to 10° Capricorn",
     "Gouvernée par le Soleil, placée sous les Vishvedevas, les dieux universels ; symbole : la défense "
     "d'éléphant. Victoire durable, intégrité, responsabilité.",
     "Ruled by the Sun; deity: the Vishvedevas, the universal gods; symbol: the elephant's tusk. Lasting victory, "
     "integrity, responsibility."),
    ("Shravana", "10° à 23°20' Capricorne", "10° to 23°20' Capricorn",
     "Gouvernée par la Lune, placée sous Vishnu ; symbole : l'oreille. Écouter, apprendre, relier ; le savoir "
     "transmis par la parole.",
     "Ruled by the Moon; deity: Vishnu; symbol: the ear. Listening, learning, connecting; knowledge handed on by "
     "word of mouth."),
    ("Dhanishta", "23°20' Capricorne à 6°40' Verseau", "23°20' Capricorn to 6°40' Aquarius",
     "Gouvernée par Mars, placée sous les Vasus, dieux de l'abondance ; symbole : le tambour. Richesse, rythme, "
     "musique, sens du groupe.",
     "Ruled by Mars; deity: the Vasus, gods of abundance; symbol: the drum. Wealth, rhythm, music, a sense of the "
     "group."),
    ("Shatabhisha", "6°40' à 20° Verseau", "6°40' to 20° Aquarius",
     "Gouvernée par Rahu, placée sous Varuna, dieu des eaux cosmiques ; symbole : le cercle vide. « Cent "
     "médecins » : guérison, recherche, goût du secret.",
     "Ruled by Rahu; deity: Varuna, god of the cosmic waters; symbol: the empty circle. “A hundred physicians”: "
     "healing, research, a liking for secrecy."),
    ("Purva Bhadrapada", "20° Verseau à 3°20' Poissons", "20° Aquarius to 3°20' Pisces",
     "Gouvernée par Jupiter, placée sous Aja Ekapada, le bouc à un pied ; symbole : l'épée. Intensité, idéal "
     "poussé jusqu'au sacrifice.",
     "Ruled by Jupiter; deity: Aja Ekapada, the one-footed goat; symbol: the sword. Intensity, an ideal carried to "
     "the point of sacrifice."),
    ("Uttara Bhadrapada", "3°20' à 16°40' Poissons", "3°20' to 16°40' Pisces",
     "Gouvernée par Saturne, placée sous Ahir Budhnya, le serpent des profondeurs ; symbole : les jumeaux. "
     "Profondeur, sagesse, maîtrise de soi.",
     "Ruled by Saturn; deity: Ahir Budhnya, the serpent of the deep; symbol: the twins. Depth, wisdom, self-control."),
    ("Revati", "16°40' à 30° Poissons", "16°40' to 30° Pisces",
     "Gouvernée par Mercure, placée sous Pushan, gardien des chemins ; symbole : le poisson. Voyages sûrs, "
     "bienveillance, achèvement d'un cycle.",
     "Ruled by Mercury; deity: Pushan, guardian of the roads; symbol: the fish. Safe journeys, kindness, the "
     "completion of a cycle."),
    ("Abhijit", "6°40' à 10°53' Capricorne", "6°40' to 10°53' Capricorn",
     "La 28e demeure des listes anciennes, placée sous Brahma, entre Uttara Ashadha et Shravana. Victoire, "
     "moment propice ; on la réserve au choix des instants.",
     "The 28th mansion in the older lists, with Brahma as its deity, lying between Uttara Ashadha and Shravana. "
     "Victory, the right moment; it is kept for choosing the moment to act."),
]


def demeures(Source):
    s = Source("demeures")
    for n, (name, span_fr, span_en, fr, en) in enumerate(MANSIONS, start=1):
        key = name[:11]
        s.add(n, f"<p><b>{name}</b> ({span_fr})</p><p>{fr}</p>", f"<p><b>{name}</b> ({span_en})</p><p>{en}</p>",
              key, key)
    return s
