"""Texts of the progressions page (source LuneProg): the progressed lunation, the
progressed Moon in the signs, at the angles and in the houses. Keys are French in
both editions; "%s" is the subject's first name, "{m|f}" the two variants."""

PHASES = [
    ("Phase de Nouvelle Lune progressée : un cycle de près de trente ans commence pour %s. Des élans neufs naissent, "
     "encore confus ; c'est le temps de semer, d'agir par instinct et de laisser derrière soi ce qui a fait son temps.",
     "Progressed New Moon phase: a cycle of nearly thirty years begins for %s. New impulses arise, still unclear; it "
     "is the time to sow, to act on instinct and to leave behind what has had its day."),
    ("Phase de Croissant progressée : %s doit affirmer ce qui vient de naître contre les habitudes du passé. Les "
     "projets demandent de l'effort et de la persévérance pour prendre racine.",
     "Progressed Crescent phase: %s has to assert what has just been born against the habits of the past. Projects "
     "call for effort and perseverance to take root."),
    ("Phase de Premier Quartier progressée : le temps de l'action et des décisions. %s rencontre des obstacles qui "
     "obligent à construire des structures solides et à s'engager.",
     "Progressed First Quarter phase: the time of action and decisions. %s meets obstacles that compel building "
     "solid structures and committing."),
    ("Phase gibbeuse progressée : %s perfectionne et ajuste ce qui a été entrepris. L'analyse, l'apprentissage et la "
     "recherche du sens préparent la pleine réalisation.",
     "Progressed Gibbous phase: %s refines and adjusts what has been undertaken. Analysis, learning and the search "
     "for meaning prepare full realisation."),
    ("Phase de Pleine Lune progressée : les fruits du cycle apparaissent. %s voit clairement ce qui a été construit ; "
     "les relations et la prise de conscience sont au premier plan.",
     "Progressed Full Moon phase: the fruits of the cycle appear. %s sees clearly what has been built; relationships "
     "and awareness come to the fore."),
    ("Phase disséminante progressée : %s transmet ce qui a été compris. C'est le temps de partager, d'enseigner et de "
     "rendre au monde l'expérience acquise.",
     "Progressed Disseminating phase: %s passes on what has been understood. It is the time to share, to teach and to "
     "give back the experience gained."),
    ("Phase de Dernier Quartier progressée : une crise de conscience invite %s à remettre en cause les formes "
     "anciennes et à réorienter ses valeurs.",
     "Progressed Last Quarter phase: a crisis of consciousness invites %s to question old forms and to reorient "
     "values."),
    ("Phase balsamique progressée : le cycle s'achève. %s se détache, médite et prépare en silence le germe du cycle "
     "suivant ; c'est un temps de bilan plus que d'entreprise.",
     "Progressed Balsamic phase: the cycle ends. %s lets go, reflects and quietly prepares the seed of the next cycle; "
     "it is a time for taking stock more than for new ventures."),
]

EXTRA = {
    24: ("Pendant cette moitié croissante du premier quartier, l'énergie va de l'intérieur vers l'extérieur : "
         "l'initiative prime sur la réflexion.",
         "During this waxing first quarter of the cycle, energy flows from within outwards: initiative comes before "
         "reflection."),
    28: ("Entre le premier quartier et la pleine lune, %s bâtit : les efforts d'aujourd'hui donnent forme aux "
         "réalisations de demain.",
         "Between the first quarter and the full moon, %s builds: today's efforts give shape to tomorrow's "
         "achievements."),
    25: ("Après la pleine lune, le mouvement s'inverse : ce qui a été vécu se comprend et se partage avec les autres.",
         "After the full moon the movement turns: what has been lived is understood and shared with others."),
    29: ("Dans ce dernier quart du cycle, l'attention se tourne vers le sens et l'essentiel ; ce qui n'est plus utile "
         "peut être laissé.",
         "In this last quarter of the cycle, attention turns to meaning and to what is essential; what is no longer "
         "useful can be let go."),
    31: ("Une nouvelle lune progressée approche : les choix de ces années préparent le prochain cycle de %s.",
         "A progressed new moon is approaching: the choices of these years prepare %s's next cycle."),
    60: ("La lune progressée fait le tour du thème en vingt-sept ans environ et rejoint le Soleil progressé tous les "
         "trente ans à peu près. Sa phase par rapport au Soleil décrit le moment du cycle de vie que traverse %s ; "
         "son signe et sa maison, le climat et le domaine où se portent les besoins de la période.",
         "The progressed Moon goes round the chart in about twenty-seven years and meets the progressed Sun about "
         "every thirty years. Its phase relative to the Sun describes the moment of the life cycle %s is going "
         "through; its sign and house, the mood and the field the needs of the period turn to."),
}

SIGNS = [
    ("la lune progressée en Bélier rend %s plus impatient{|e} et entreprenant{|e} : besoin d'agir, de commencer, "
     "d'affirmer son indépendance.",
     "the progressed Moon in Aries makes %s more impatient and enterprising: a need to act, to begin, to assert "
     "independence."),
    ("la lune progressée en Taureau apporte à %s un besoin de stabilité, de confort et de sécurité matérielle ; le "
     "rythme ralentit.",
     "the progressed Moon in Taurus brings %s a need for stability, comfort and material security; the pace slows."),
    ("la lune progressée en Gémeaux multiplie les contacts, les déplacements et les curiosités de %s ; on apprend, "
     "on échange.",
     "the progressed Moon in Gemini multiplies %s's contacts, journeys and interests; it is a time to learn and "
     "exchange."),
    ("la lune progressée en Cancer tourne %s vers le foyer, la famille et les racines ; la sensibilité est plus vive.",
     "the progressed Moon in Cancer turns %s towards home, family and roots; sensitivity is heightened."),
    ("la lune progressée en Lion donne à %s le désir de créer, de briller et d'être reconnu{|e} ; les plaisirs et les "
     "enfants prennent de la place.",
     "the progressed Moon in Leo gives %s the wish to create, to shine and to be recognised; pleasures and children "
     "take up more room."),
    ("la lune progressée en Vierge invite %s à organiser, soigner sa santé et perfectionner son travail quotidien.",
     "the progressed Moon in Virgo invites %s to organise, to look after health and to improve daily work."),
    ("la lune progressée en Balance met l'accent sur le couple, les associations et l'harmonie des relations de %s.",
     "the progressed Moon in Libra puts the emphasis on %s's partnership, associations and harmony in relations."),
    ("la lune progressée en Scorpion fait vivre à %s des émotions intenses et des transformations profondes ; ce qui "
     "était caché remonte.",
     "the progressed Moon in Scorpio brings %s intense emotions and deep transformations; what was hidden comes up."),
    ("la lune progressée en Sagittaire ouvre l'horizon de %s : voyages, études, quête de sens et d'aventure.",
     "the progressed Moon in Sagittarius widens %s's horizon: travel, study, a quest for meaning and adventure."),
    ("la lune progressée en Capricorne rend %s plus sérieu{x|se} et ambitieu{x|se} : responsabilités, carrière et "
     "efforts de longue haleine.",
     "the progressed Moon in Capricorn makes %s more serious and ambitious: responsibilities, career and long "
     "efforts."),
    ("la lune progressée en Verseau pousse %s vers la liberté, l'amitié, les projets collectifs et les idées neuves.",
     "the progressed Moon in Aquarius urges %s towards freedom, friendship, group projects and new ideas."),
    ("la lune progressée en Poissons rend %s plus récepti{f|ve}, intuiti{f|ve} et compatissant{|e} ; le besoin de "
     "retrait et de rêve grandit.",
     "the progressed Moon in Pisces makes %s more receptive, intuitive and compassionate; the need for retreat and "
     "dreams grows."),
]

ANGLES = [
    ("La lune progressée franchit l'Ascendant : une période où %s se montre davantage, change d'image et prend "
     "des initiatives personnelles.",
     "The progressed Moon crosses the Ascendant: a period in which %s shows more of {him|her}self, changes image "
     "and takes personal initiatives."),
    ("La lune progressée atteint le Fond du Ciel : le foyer, la famille ou un déménagement occupent %s ; on revient "
     "à ses bases.",
     "The progressed Moon reaches the Imum Coeli: home, family or a move occupy %s; it is a return to one's base."),
    ("La lune progressée atteint le Descendant : les autres comptent davantage pour %s ; rencontres, union ou "
     "association sont au premier plan.",
     "The progressed Moon reaches the Descendant: others matter more to %s; meetings, union or partnership come "
     "first."),
    ("La lune progressée atteint le Milieu du Ciel : la vie publique et professionnelle de %s s'éclaire ; "
     "reconnaissance et responsabilités.",
     "The progressed Moon reaches the Midheaven: %s's public and working life comes into light; recognition and "
     "responsibilities."),
]

HOUSES = [
    ("la lune progressée en maison I concentre l'attention de %s sur sa personne, son corps et ses projets propres.",
     "the progressed Moon in house I focuses %s's attention on self, body and own plans."),
    ("la lune progressée en maison II tourne %s vers l'argent, les biens et la sécurité matérielle.",
     "the progressed Moon in house II turns %s towards money, possessions and material security."),
    ("la lune progressée en maison III favorise pour %s les échanges, les études, les courts voyages et la "
     "fratrie.",
     "the progressed Moon in house III favours exchanges, studies, short journeys and siblings for %s."),
    ("la lune progressée en maison IV ramène %s au foyer, à la famille et aux racines.",
     "the progressed Moon in house IV brings %s back to home, family and roots."),
    ("la lune progressée en maison V ouvre pour %s une période de création, d'amours et de plaisirs.",
     "the progressed Moon in house V opens a period of creation, love affairs and pleasures for %s."),
    ("la lune progressée en maison VI met l'accent sur le travail quotidien, le service et la santé de %s.",
     "the progressed Moon in house VI puts the emphasis on %s's daily work, service and health."),
    ("la lune progressée en maison VII place le couple et les associations au centre de la vie de %s.",
     "the progressed Moon in house VII puts partnership and associations at the centre of %s's life."),
    ("la lune progressée en maison VIII fait traverser à %s des transformations, des questions d'héritage ou de "
     "biens partagés.",
     "the progressed Moon in house VIII takes %s through transformations and questions of inheritance or shared "
     "resources."),
    ("la lune progressée en maison IX éveille chez %s le goût des voyages lointains, des études et de la "
     "philosophie.",
     "the progressed Moon in house IX awakens in %s a taste for distant travel, study and philosophy."),
    ("la lune progressée en maison X porte %s vers la carrière, la réussite sociale et les responsabilités.",
     "the progressed Moon in house X carries %s towards career, social success and responsibilities."),
    ("la lune progressée en maison XI développe pour %s les amitiés, les projets et la vie de groupe.",
     "the progressed Moon in house XI develops %s's friendships, plans and group life."),
    ("la lune progressée en maison XII invite %s au retrait, à l'intériorité et à la clôture d'un cycle.",
     "the progressed Moon in house XII invites %s to withdrawal, inner life and the closing of a cycle."),
]


def luneprog(Source, SIGN_KEY, ROMAN):
    s = Source("LuneProg")
    for n, (fr, en) in enumerate(PHASES):
        s.add(n + 1, fr, en, "PH%d" % n)
    for n in (24, 25, 28, 29, 31, 60):
        s.add(n, *EXTRA[n], "PH%d" % n)
    for sign in range(1, 13):
        s.add(100 + sign, *SIGNS[sign - 1], SIGN_KEY[sign])
    for a in range(1, 5):
        s.add(200 + a, *ANGLES[a - 1], "Angle%d" % a)
    for h in range(1, 13):
        s.add(300 + h, *HOUSES[h - 1], ROMAN[h])
    return s
