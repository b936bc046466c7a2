"""Interpretation texts written whole: introductions, elements, dominant houses,
significators of the Ascendant, the sign of the Ascendant's ruler, lunations,
lunar days and mansions, and the planetary periods."""

DIVERS = [
    (1, ("Intro",),
     "Ce portrait est tiré du thème de naissance de %s. Il décrit des tendances et des potentialités, non un destin : "
     "chaque configuration peut se vivre de bien des façons, et c'est l'ensemble du thème, pesé par l'astrologue, "
     "qui leur donne leur sens.",
     "This portrait is drawn from %s's birth chart. It describes tendencies and potentials, not a fate: each "
     "configuration can be lived in many ways, and it is the chart as a whole, weighed by the astrologer, that gives "
     "them their meaning."),
    (2, (),
     "En astrologie indienne, le thème se lit aussi dans ses cartes divisionnelles (vargas) : chaque signe est "
     "partagé en parts égales, et les planètes redistribuées selon ces parts éclairent chacune un domaine de la vie. "
     "Les notes qui suivent lisent l'Ascendant dans les divisions, puis la carte des mérites (D5), le navamsa (D9) et "
     "la carte de la carrière (D10).",
     "In Indian astrology the chart is also read in its divisional charts (vargas): each sign is divided into equal "
     "parts, and the planets redistributed by these parts each throw light on one field of life. The notes below "
     "read the Ascendant in the divisions, then the chart of merit (D5), the navamsa (D9) and the chart of career "
     "(D10)."),
    (3, ("Force +",),
     "Le thème est puissant : les planètes, dans l'ensemble bien disposées, donnent à %s l'énergie et les moyens de "
     "mener ses projets à terme. Le risque est de trop compter sur ses forces ; leur bon usage est dans la constance.",
     "The chart is strong: the planets, on the whole well disposed, give %s the energy and the means to see "
     "projects through. The risk is relying too much on that strength; its right use lies in constancy."),
    (4, ("Force -",),
     "Le thème est plus fragile : plusieurs planètes manquent d'appui, et %s doit souvent conquérir par l'effort ce "
     "que d'autres reçoivent d'emblée. Cette exigence forge, avec le temps, une solidité réelle.",
     "The chart is more fragile: several planets lack support, and %s often has to win through effort what others "
     "receive at once. Over time this demand forges real solidity."),
]

ELEMENT_TEXTS = [
    ("Le Feu domine : %s est animé{|e} par l'élan, l'enthousiasme et le besoin d'agir. Les idées naissent vite et "
     "passent vite à l'acte ; la confiance en soi entraîne les autres. L'impatience et la dispersion de l'énergie "
     "sont à surveiller.",
     "Fire dominates: %s is driven by impulse, enthusiasm and the need to act. Ideas come quickly and quickly turn "
     "into action; self-confidence carries others along. Impatience and scattered energy need watching."),
    ("La Terre domine : %s a le sens du concret, de la durée et de l'effort patient. Le réalisme et la fiabilité "
     "sont ses atouts ; la prudence peut tourner à la rigidité ou à la peur du changement.",
     "Earth dominates: %s has a feel for the concrete, for duration and for patient effort. Realism and reliability "
     "are {his|her} assets; caution can turn into rigidity or a fear of change."),
    ("L'Air domine : %s vit par les idées, les échanges et les relations. Curiosité, adaptabilité et sens du contact "
     "sont ses forces ; la difficulté est de passer de la réflexion à l'engagement.",
     "Air dominates: %s lives through ideas, exchanges and relationships. Curiosity, adaptability and ease of contact "
     "are {his|her} strengths; the difficulty is moving from thought to commitment."),
    ("L'Eau domine : %s perçoit le monde par la sensibilité, l'intuition et l'émotion. L'empathie et l'imagination "
     "sont grandes ; il faut se protéger des ambiances et ne pas laisser l'humeur décider de tout.",
     "Water dominates: %s perceives the world through sensitivity, intuition and emotion. Empathy and imagination run "
     "deep; {he|she} needs shelter from atmospheres and must not let moods decide everything."),
]

DOMINANT_HOUSE_TEXTS = [
    ("La maison I domine : la vie de %s s'organise autour de l'affirmation personnelle. L'initiative, l'image donnée "
     "et l'indépendance passent avant tout.",
     "House 1 dominates: %s's life is organised around self-assertion. Initiative, self-image and independence "
     "come first."),
    ("La maison II domine : les ressources, l'argent et la sécurité matérielle tiennent une grande place. %s construit "
     "sa valeur par ce qu'{il|elle} acquiert et fait fructifier.",
     "House 2 dominates: resources, money and material security loom large. %s builds {his|her} worth through what "
     "{he|she} acquires and makes grow."),
    ("La maison III domine : les échanges, l'apprentissage et l'entourage proche (frères et sœurs, voisins) sont au "
     "cœur de la vie. L'esprit reste curieux et mobile.",
     "House 3 dominates: exchanges, learning and close surroundings (brothers and sisters, neighbours) are at the "
     "heart of life. The mind stays curious and mobile."),
    ("La maison IV domine : le foyer, la famille et les racines sont le centre de gravité. %s a besoin d'un lieu à "
     "soi et d'attaches solides pour s'épanouir.",
     "House 4 dominates: home, family and roots are the centre of gravity. %s needs a place of {his|her} own and "
     "firm ties to flourish."),
    ("La maison V domine : la création, les amours, les enfants et les plaisirs donnent son sel à la vie. %s a besoin "
     "de s'exprimer et d'être reconnu{|e} pour ce qu'{il|elle} crée.",
     "House 5 dominates: creation, love affairs, children and pleasures give life its savour. %s needs to express "
     "{himself|herself} and to be recognised for what {he|she} creates."),
    ("La maison VI domine : le travail quotidien, le service et l'hygiène de vie prennent une place centrale. Le "
     "sens du devoir est fort ; la santé demande une attention régulière.",
     "House 6 dominates: daily work, service and a healthy way of life take a central place. The sense of duty is "
     "strong; health needs regular care."),
    ("La maison VII domine : la vie se joue dans la relation, le couple, les associations et les contrats. %s se "
     "révèle à travers l'autre et cherche l'équilibre dans le partage.",
     "House 7 dominates: life is played out in relationship, partnership, associations and contracts. %s is revealed "
     "through the other and seeks balance in sharing."),
    ("La maison VIII domine : les crises, les transformations et les questions de pouvoir ou d'argent partagé "
     "marquent la vie. %s traverse des renaissances successives.",
     "House 8 dominates: crises, transformations and questions of power or shared money mark life. %s goes through "
     "successive rebirths."),
    ("La maison IX domine : les voyages, les études et la quête de sens ouvrent l'horizon. %s a besoin d'un idéal ou "
     "d'une philosophie pour avancer.",
     "House 9 dominates: travel, study and the search for meaning widen the horizon. %s needs an ideal or a "
     "philosophy to move forward."),
    ("La maison X domine : la carrière et la place dans la société sont un enjeu majeur. L'ambition est forte et la "
     "réussite se construit par étapes.",
     "House 10 dominates: career and standing in society are a major stake. Ambition is strong and success is built "
     "step by step."),
    ("La maison XI domine : les amitiés, les projets et les réseaux portent la vie de %s, qui avance avec les autres "
     "et pour des buts communs.",
     "House 11 dominates: friendships, projects and networks carry %s's life forward, together with others and "
     "towards shared goals."),
    ("La maison XII domine : la vie intérieure, le retrait et le dévouement comptent beaucoup. %s a besoin de "
     "solitude pour se ressourcer ; les épreuves cachées y trouvent leur sens.",
     "House 12 dominates: inner life, retreat and devotion count for a great deal. %s needs solitude to recover; "
     "hidden trials find their meaning there."),
]

SIGNIFICATOR_TEXTS = {
    (0, "+"): ("Le Soleil signe l'Ascendant : %s a une personnalité rayonnante, fière et généreuse, faite pour diriger "
               "et être vu{|e}. Bien disposé, le Soleil donne confiance et dignité.",
               "The Sun colours the Ascendant: %s has a radiant, proud and generous personality, made to lead and to be "
               "seen. Well disposed, the Sun gives confidence and dignity."),
    (0, "-"): ("Le Soleil signe l'Ascendant, mais il est affaibli : le besoin de reconnaissance est fort et l'orgueil "
               "se blesse vite. %s gagne à s'affirmer par ses actes plutôt que par son image.",
               "The Sun colours the Ascendant but is weakened: the need for recognition is strong and pride is easily "
               "hurt. %s does better to assert {himself|herself} through deeds than through image."),
    (1, "+"): ("La Lune signe l'Ascendant : %s est sensible, récepti{f|ve}, proche des autres et de ses émotions. Bien "
               "disposée, la Lune donne de l'intuition et un contact facile avec le public.",
               "The Moon colours the Ascendant: %s is sensitive, receptive, close to others and to {his|her} feelings. "
               "Well disposed, the Moon gives intuition and an easy touch with the public."),
    (1, "-"): ("La Lune signe l'Ascendant, mais elle est affaiblie : l'humeur est changeante et la vulnérabilité "
               "grande. %s a besoin d'un cadre sûr pour donner le meilleur de soi.",
               "The Moon colours the Ascendant but is weakened: moods change and vulnerability runs high. %s needs a "
               "safe setting to give {his|her} best."),
    (2, "+"): ("Mercure signe l'Ascendant : %s est vi{f|ve}, curieu{x|se}, habile en paroles et en échanges. Bien "
               "disposé, Mercure donne un esprit clair et adaptable.",
               "Mercury colours the Ascendant: %s is quick, curious, skilled with words and exchanges. Well disposed, "
               "Mercury gives a clear and adaptable mind."),
    (2, "-"): ("Mercure signe l'Ascendant, mais il est affaibli : la nervosité et la dispersion guettent. %s gagne à "
               "concentrer son intelligence sur peu de sujets.",
               "Mercury colours the Ascendant but is weakened: nervousness and scattering lie in wait. %s does better to "
               "focus {his|her} intelligence on few subjects."),
    (3, "+"): ("Vénus signe l'Ascendant : %s a du charme, le goût de la beauté et le sens de l'harmonie. Bien disposée, "
               "Vénus facilite les relations et la vie affective.",
               "Venus colours the Ascendant: %s has charm, a taste for beauty and a sense of harmony. Well disposed, "
               "Venus eases relationships and love life."),
    (3, "-"): ("Vénus signe l'Ascendant, mais elle est affaiblie : le besoin de plaire peut l'emporter sur "
               "l'authenticité. %s gagne à choisir ses attachements plutôt qu'à les subir.",
               "Venus colours the Ascendant but is weakened: the need to please can override authenticity. %s does "
               "better to choose {his|her} attachments than to suffer them."),
    (4, "+"): ("Mars signe l'Ascendant : %s est énergique, direct{|e} et combati{f|ve}, avec un fort esprit "
               "d'initiative. Bien disposé, Mars donne du courage et de l'endurance.",
               "Mars colours the Ascendant: %s is energetic, direct and combative, with a strong spirit of initiative. "
               "Well disposed, Mars gives courage and endurance."),
    (4, "-"): ("Mars signe l'Ascendant, mais il est affaibli : l'impulsivité et la colère peuvent desservir. %s gagne "
               "à mettre son énergie au service d'un but clair.",
               "Mars colours the Ascendant but is weakened: impulsiveness and anger can do harm. %s does better to put "
               "{his|her} energy in the service of a clear aim."),
    (5, "+"): ("Jupiter signe l'Ascendant : %s est optimiste, bienveillant{|e} et sociable, avec le sens de la "
               "justice. Bien disposé, Jupiter apporte protection et occasions de croissance.",
               "Jupiter colours the Ascendant: %s is optimistic, kindly and sociable, with a sense of justice. Well "
               "disposed, Jupiter brings protection and opportunities for growth."),
    (5, "-"): ("Jupiter signe l'Ascendant, mais il est affaibli : l'excès, la suffisance ou la dépense facile "
               "menacent. %s gagne à mesurer ses engagements.",
               "Jupiter colours the Ascendant but is weakened: excess, self-satisfaction or easy spending threaten. %s "
               "does better to measure {his|her} commitments."),
    (6, "+"): ("Saturne signe l'Ascendant : %s est sérieu{x|se}, réfléchi{|e} et endurant{|e}, avec un sens aigu des "
               "responsabilités. Bien disposé, Saturne donne la patience qui mène loin.",
               "Saturn colours the Ascendant: %s is serious, thoughtful and enduring, with a keen sense of "
               "responsibility. Well disposed, Saturn gives the patience that goes far."),
    (6, "-"): ("Saturne signe l'Ascendant, mais il est affaibli : la réserve, le doute ou la rigidité pèsent sur "
               "l'élan. %s gagne à se faire confiance et à avancer pas à pas.",
               "Saturn colours the Ascendant but is weakened: reserve, doubt or rigidity weigh on the impulse. %s does "
               "better to trust {himself|herself} and move step by step."),
    (7, "+"): ("Uranus signe l'Ascendant : %s est original{|e}, indépendant{|e} et tourné{|e} vers l'avenir. Bien "
               "disposé, Uranus donne l'esprit d'invention et le courage d'être différent{|e}.",
               "Uranus colours the Ascendant: %s is original, independent and turned towards the future. Well disposed, "
               "Uranus gives inventiveness and the courage to be different."),
    (7, "-"): ("Uranus signe l'Ascendant, mais il est affaibli : l'esprit de contradiction et les ruptures brusques "
               "compliquent la vie. %s gagne à mettre sa liberté au service de projets durables.",
               "Uranus colours the Ascendant but is weakened: contrariness and sudden breaks complicate life. %s does "
               "better to put {his|her} freedom in the service of lasting projects."),
    (8, "+"): ("Neptune signe l'Ascendant : %s est intuiti{f|ve}, imaginati{f|ve} et sensible aux autres. Bien "
               "disposé, Neptune donne l'inspiration et le sens de la compassion.",
               "Neptune colours the Ascendant: %s is intuitive, imaginative and sensitive to others. Well disposed, "
               "Neptune gives inspiration and a sense of compassion."),
    (8, "-"): ("Neptune signe l'Ascendant, mais il est affaibli : le flou, les illusions ou la fuite devant le réel "
               "menacent. %s gagne à ancrer ses rêves dans des réalisations concrètes.",
               "Neptune colours the Ascendant but is weakened: vagueness, illusions or flight from reality threaten. %s "
               "does better to anchor {his|her} dreams in concrete achievements."),
    (9, "+"): ("Pluton signe l'Ascendant : %s a une personnalité intense, magnétique, capable de se transformer en "
               "profondeur. Bien disposé, Pluton donne une grande force de résilience.",
               "Pluto colours the Ascendant: %s has an intense, magnetic personality, able to transform deeply. Well "
               "disposed, Pluto gives great resilience."),
    (9, "-"): ("Pluton signe l'Ascendant, mais il est affaibli : la méfiance, le besoin de contrôle ou les crises "
               "répétées pèsent. %s gagne à faire de sa force un pouvoir de transformation plutôt que d'emprise.",
               "Pluto colours the Ascendant but is weakened: mistrust, the need for control or repeated crises weigh. %s "
               "does better to make {his|her} strength a power to transform rather than to control."),
    (10, "+"): ("Le nœud Nord signe l'Ascendant : la vie de %s est tournée vers l'évolution et la découverte ; les "
                "rencontres et les choix la poussent en avant.",
                "The North Node colours the Ascendant: %s's life is turned towards growth and discovery; meetings and "
                "choices push it forward."),
    (11, "+"): ("Le nœud Sud signe l'Ascendant : %s s'appuie sur des talents anciens et une mémoire profonde ; le défi "
                "est de ne pas s'y enfermer.",
                "The South Node colours the Ascendant: %s relies on old talents and a deep memory; the challenge is not "
                "to be shut in by them."),
    (12, "+"): ("La Lune noire signe l'Ascendant : %s a une personnalité exigeante, insoumise, attirée par l'absolu. "
                "Bien vécue, cette exigence donne une grande liberté intérieure.",
                "The Black Moon colours the Ascendant: %s has a demanding, unyielding personality, drawn to the "
                "absolute. Well lived, this demand gives great inner freedom."),
    (12, "-"): ("La Lune noire signe l'Ascendant et elle est affaiblie : la frustration, le refus ou la provocation "
                "compliquent les rapports. %s gagne à faire de son exigence une lucidité plutôt qu'une révolte.",
                "The Black Moon colours the Ascendant and is weakened: frustration, refusal or provocation complicate "
                "relationships. %s does better to turn {his|her} demand into clear sight rather than revolt."),
}

RULER_INTRO = (
    "Le signe où se trouve le maître de l'Ascendant colore la manière dont %s mène sa vie : c'est là que la "
    "personnalité cherche à s'accomplir.",
    "The sign in which the ruler of the Ascendant stands colours the way %s leads {his|her} life: it is there that "
    "the personality seeks fulfilment.")

RULER_IN_SIGN = [
    ("En Bélier, le maître de l'Ascendant pousse à l'action, à l'initiative et à la conquête : %s avance par élans et "
     "réussit en ouvrant des voies nouvelles.",
     "In Aries, the ruler of the Ascendant urges action, initiative and conquest: %s moves forward by bursts and "
     "succeeds by opening new ways."),
    ("En Taureau, il cherche la stabilité, le concret et la durée : %s construit pas à pas et tient à ce qu'{il|elle} "
     "possède.",
     "In Taurus, it seeks stability, the concrete and what lasts: %s builds step by step and holds on to what "
     "{he|she} owns."),
    ("En Gémeaux, il oriente vers les échanges, l'apprentissage et la mobilité : %s s'accomplit par la parole, les "
     "contacts et la curiosité.",
     "In Gemini, it turns towards exchange, learning and mobility: %s finds fulfilment through speech, contacts and "
     "curiosity."),
    ("En Cancer, il tourne la vie vers le foyer, la famille et la protection : %s s'accomplit dans ce qui nourrit et "
     "rassure.",
     "In Cancer, it turns life towards home, family and protection: %s finds fulfilment in what nourishes and "
     "reassures."),
    ("En Lion, il demande rayonnement et reconnaissance : %s s'accomplit en créant, en dirigeant, en donnant de soi.",
     "In Leo, it asks for radiance and recognition: %s finds fulfilment in creating, leading and giving of "
     "{himself|herself}."),
    ("En Vierge, il pousse au travail bien fait, à l'analyse et au service : %s s'accomplit par la compétence et "
     "l'utilité.",
     "In Virgo, it urges work well done, analysis and service: %s finds fulfilment through competence and "
     "usefulness."),
    ("En Balance, il oriente vers l'autre, l'association et l'harmonie : %s s'accomplit dans la relation et le sens "
     "de la justice.",
     "In Libra, it turns towards the other, partnership and harmony: %s finds fulfilment in relationship and a sense "
     "of fairness."),
    ("En Scorpion, il donne intensité et profondeur : %s s'accomplit en traversant les crises et en transformant ce "
     "qu'{il|elle} touche.",
     "In Scorpio, it gives intensity and depth: %s finds fulfilment by going through crises and transforming what "
     "{he|she} touches."),
    ("En Sagittaire, il ouvre vers le large, les idées et les convictions : %s s'accomplit par les voyages, "
     "l'enseignement ou la foi.",
     "In Sagittarius, it opens towards distance, ideas and convictions: %s finds fulfilment through travel, teaching "
     "or faith."),
    ("En Capricorne, il donne ambition et persévérance : %s s'accomplit par l'effort long et la place conquise.",
     "In Capricorn, it gives ambition and perseverance: %s finds fulfilment through long effort and a position won."),
    ("En Verseau, il pousse vers la liberté, le groupe et l'innovation : %s s'accomplit dans des projets collectifs "
     "ou novateurs.",
     "In Aquarius, it urges freedom, the group and innovation: %s finds fulfilment in collective or innovative "
     "projects."),
    ("En Poissons, il ouvre à l'intuition, à la compassion et à l'idéal : %s s'accomplit dans le dévouement, l'art "
     "ou la vie intérieure.",
     "In Pisces, it opens to intuition, compassion and ideals: %s finds fulfilment in devotion, art or the inner "
     "life."),
]

LUNATION_TEXTS = [
    ("Phase 1",
     "Né{|e} en phase de Nouvelle Lune (la Lune à moins de 45° devant le Soleil), %s vit de façon spontanée et "
     "subjective : {il|elle} lance des élans neufs sans en voir encore la forme.",
     "Born in the New Moon phase (the Moon less than 45° ahead of the Sun), %s lives spontaneously and subjectively: "
     "{he|she} launches new impulses without yet seeing their shape."),
    ("Phase 2",
     "Né{|e} en phase de Croissant (la Lune de 45° à 90° devant le Soleil), %s doit s'arracher au passé pour affirmer "
     "ce qui naît : la vie demande de l'effort et de la foi en l'avenir.",
     "Born in the Crescent phase (the Moon 45° to 90° ahead of the Sun), %s has to break free from the past to assert "
     "what is being born: life calls for effort and faith in the future."),
    ("Phase 3",
     "Né{|e} en phase de Premier Quartier (de 90° à 135°), %s vit dans l'action et la décision : les crises sont des "
     "occasions de bâtir et de s'engager.",
     "Born in the First Quarter phase (90° to 135°), %s lives through action and decision: crises are chances to "
     "build and commit."),
    ("Phase 4",
     "Né{|e} en phase de Lune gibbeuse (de 135° à 180°), %s cherche à perfectionner, à comprendre et à donner un sens "
     "à ce qu'{il|elle} entreprend.",
     "Born in the Gibbous phase (135° to 180°), %s seeks to perfect, to understand and to give meaning to what "
     "{he|she} undertakes."),
    ("Phase 5",
     "Né{|e} en phase de Pleine Lune (de 180° à 225°), %s voit les choses en pleine lumière : la vie se joue dans la "
     "relation, la prise de conscience et l'accomplissement.",
     "Born in the Full Moon phase (180° to 225°), %s sees things in full light: life is played out in relationship, "
     "awareness and fulfilment."),
    ("Phase 6",
     "Né{|e} en phase de Lune disséminante (de 225° à 270°), %s a besoin de transmettre ce qu'{il|elle} a compris : "
     "enseigner, partager, convaincre.",
     "Born in the Disseminating phase (225° to 270°), %s needs to pass on what {he|she} has understood: to teach, "
     "share, convince."),
    ("Phase 7",
     "Né{|e} en phase de Dernier Quartier (de 270° à 315°), %s vit une crise de conscience : remettre en question les "
     "formes établies pour préparer l'avenir.",
     "Born in the Last Quarter phase (270° to 315°), %s lives a crisis of consciousness: questioning established "
     "forms to prepare the future."),
    ("Phase 8",
     "Né{|e} en phase de Lune balsamique (de 315° à 360°), %s est tourné{|e} vers la fin d'un cycle et la préparation "
     "d'un autre : intuition, détachement, sens d'une mission.",
     "Born in the Balsamic phase (315° to 360°), %s is turned towards the end of a cycle and the preparation of "
     "another: intuition, detachment, a sense of mission."),
    ("NL..PL",
     "Le Soleil et la Lune sont dans la moitié croissante du cycle : la vie de %s va de l'instinct vers la conscience, "
     "de l'élan vers sa réalisation.",
     "The Sun and the Moon are in the waxing half of the cycle: %s's life moves from instinct to awareness, from "
     "impulse to achievement."),
    ("PL..NL",
     "Le Soleil et la Lune sont dans la moitié décroissante du cycle : la vie de %s va de la conscience vers la "
     "transmission et le détachement.",
     "The Sun and the Moon are in the waning half of the cycle: %s's life moves from awareness towards passing on "
     "and letting go."),
    ("PQ..DQ",
     "La Lune est entre les deux quartiers, du côté de la Pleine Lune : l'objectivité, la relation et le regard des "
     "autres comptent beaucoup.",
     "The Moon is between the two quarters, on the Full Moon side: objectivity, relationship and how others see "
     "things count for a great deal."),
    ("DQ..PQ",
     "La Lune est entre les deux quartiers, du côté de la Nouvelle Lune : la vie est plus subjective, tournée vers "
     "l'intérieur et le ressenti.",
     "The Moon is between the two quarters, on the New Moon side: life is more subjective, turned inward and towards "
     "feeling."),
    ("NL..PQ", "Premier quart du cycle, l'émergence : ce qui naît cherche sa direction.",
     "First quarter of the cycle, emergence: what is being born looks for its direction."),
    ("PQ..PL", "Deuxième quart du cycle, la construction : l'action prend forme et rencontre les résistances.",
     "Second quarter of the cycle, building: action takes shape and meets resistance."),
    ("PL..DQ", "Troisième quart du cycle, la diffusion : ce qui a été accompli se partage.",
     "Third quarter of the cycle, spreading: what has been achieved is shared."),
    ("DQ..NL", "Dernier quart du cycle, la décantation : les formes anciennes se défont pour laisser place au neuf.",
     "Last quarter of the cycle, settling: old forms come apart to make room for the new."),
]

LUNAR_DAY_INTRO = (
    "Le jour lunaire compte les jours du cycle de la Lune, de la Nouvelle Lune qui précède la naissance de %s à la "
    "suivante. La demeure lunaire est l'une des vingt-huit stations de la Lune dans le zodiaque, que les astrologues "
    "arabes et médiévaux consultaient pour toute entreprise.",
    "The lunar day counts the days of the Moon's cycle, from the New Moon before %s's birth to the next one. The lunar "
    "mansion is one of the Moon's twenty-eight stations in the zodiac, which Arab and medieval astrologers consulted "
    "for every undertaking.")

_DAYS = [
    ("le germe", "the seed", "l'élan des commencements, spontané et encore fragile",
     "the impulse of beginnings, spontaneous and still fragile"),
    ("l'éveil du désir", "the waking of desire", "le besoin de nourrir ce qui vient de naître",
     "the need to feed what has just been born"),
    ("l'affirmation", "assertion", "la force de défendre ce qui commence", "the strength to defend what begins"),
    ("l'enracinement", "rooting", "le besoin de donner un sol à ses idées", "the need to give {his|her} ideas ground"),
    ("la croissance", "growth", "l'art de rassembler ses forces", "the art of gathering {his|her} strength"),
    ("l'orientation", "direction", "le sens du choix et de la direction", "a sense of choice and direction"),
    ("l'engagement", "commitment", "le goût d'agir et de s'engager", "a taste for acting and committing"),
    ("la crise de croissance", "the growing crisis", "l'aptitude à vaincre les premières résistances",
     "the ability to overcome the first resistance"),
    ("la construction", "building", "le sens du concret, qui bâtit avec ce qu'on a",
     "a feel for the concrete that builds with what is at hand"),
    ("l'expansion", "expansion", "le besoin de voir ses efforts porter leurs premiers fruits",
     "the need to see {his|her} efforts bear their first fruit"),
    ("l'ajustement", "adjustment", "le souci de corriger et de perfectionner", "the care to correct and improve"),
    ("la maturation", "ripening", "la patience de laisser les choses prendre forme",
     "the patience to let things take shape"),
    ("l'attente", "waiting", "le sens du moment juste", "a sense of the right moment"),
    ("la veille de la Pleine Lune", "the eve of the Full Moon", "une tension vers l'accomplissement",
     "a tension towards fulfilment"),
    ("la Pleine Lune", "the Full Moon", "le besoin de voir et d'être vu{|e} en pleine lumière",
     "the need to see and to be seen in full light"),
    ("le rayonnement", "radiance", "le désir de partager ce qui est accompli", "the wish to share what is achieved"),
    ("la récolte", "harvest", "l'art de recueillir les fruits", "the art of gathering the fruit"),
    ("l'évaluation", "appraisal", "le jugement qui mesure ce qui a été obtenu",
     "the judgement that measures what has been gained"),
    ("la transmission", "handing on", "le besoin de donner ce qui a été compris",
     "the need to give what has been understood"),
    ("l'enseignement", "teaching", "le talent de changer l'expérience en savoir",
     "a gift for turning experience into knowledge"),
    ("la remise en question", "questioning", "la lucidité devant ce qui a fait son temps",
     "clear sight before what has had its day"),
    ("la crise de conscience", "the crisis of consciousness", "le courage de laisser vaciller les formes anciennes",
     "the courage to let old forms waver"),
    ("le tri", "sorting", "le sens de l'essentiel", "a sense of what is essential"),
    ("le détachement", "detachment", "l'aptitude à laisser aller", "the ability to let go"),
    ("le recueillement", "recollection", "le goût du silence qui prépare le neuf",
     "a taste for the silence that prepares the new"),
    ("la décantation", "settling", "la sagesse tirée des souvenirs", "wisdom drawn from memories"),
    ("la semence", "the sowing", "l'intuition de ce qui se prépare en secret",
     "an intuition of what is being prepared in secret"),
    ("la fin du cycle", "the end of the cycle", "le sens des fins qui permettent de renaître",
     "a sense of the endings that allow rebirth"),
]
LUNAR_DAYS = [
    (f"Jour {n} de la lunaison, {fr} : %s en porte le tempérament, {q}.",
     f"Day {n} of the lunation, {en}: %s carries its temperament, {qE}.")
    for n, (fr, en, q, qE) in enumerate(_DAYS, start=1)
]

_MANSIONS = [
    ("Al-Sharatain", "les deux signes (les cornes du Bélier)", "the two signs (the horns of the Ram)",
     "les voyages et les départs", "travel and departures", "la concorde", "concord"),
    ("Al-Butain", "le petit ventre", "the little belly", "la recherche de trésors et la conservation des biens",
     "searching for treasure and keeping goods", "les voyages en mer", "sea voyages"),
    ("Al-Thurayya", "les Pléiades", "the Pleiades", "la prospérité, la chasse et les navigateurs",
     "prosperity, hunting and sailors", "les querelles", "quarrels"),
    ("Al-Dabaran", "le suiveur (Aldébaran)", "the follower (Aldebaran)", "la fermeté devant l'adversaire",
     "firmness before an opponent", "la construction et les associations", "building and partnerships"),
    ("Al-Haq'ah", "la tache blanche", "the white spot", "l'étude, la faveur des puissants et les voyages sûrs",
     "study, the favour of the powerful and safe travel", "les entreprises hâtives", "hasty undertakings"),
    ("Al-Han'ah", "la marque", "the brand", "l'amitié entre deux personnes et la chasse",
     "friendship between two people and hunting", "les récoltes", "harvests"),
    ("Al-Dhira", "le bras", "the arm", "les gains, l'amitié et les amours", "gains, friendship and love",
     "les charges officielles", "public office"),
    ("Al-Nathrah", "la brèche", "the gap", "l'amour, l'amitié et la compagnie des voyageurs",
     "love, friendship and the company of travellers", "les captifs", "captives"),
    ("Al-Tarf", "le regard (du Lion)", "the glance (of the Lion)", "la défense de soi",
     "self-defence", "les moissons et les voyages", "harvests and journeys"),
    ("Al-Jabhah", "le front (du Lion)", "the forehead (of the Lion)", "la solidité des constructions et la bienveillance",
     "sound building and goodwill", "la discorde", "discord"),
    ("Al-Zubrah", "la crinière", "the mane", "les voyages, le commerce et la délivrance des captifs",
     "travel, trade and the release of captives", "l'oisiveté", "idleness"),
    ("Al-Sarfah", "le changement (Dénébola)", "the change (Denebola)", "les récoltes, les plantations et les serviteurs",
     "harvests, planting and servants", "les navigateurs", "sailors"),
    ("Al-Awwa", "l'aboyeur", "the barker", "la bienveillance, les gains et les moissons",
     "goodwill, gains and harvests", "la précipitation", "haste"),
    ("Al-Simak", "l'Épi (Spica)", "the Ear of Wheat (Spica)", "l'amour des époux et la guérison des malades",
     "the love of married couples and the healing of the sick", "les voyages par terre", "journeys by land"),
    ("Al-Ghafr", "le voile", "the covering", "la recherche des choses cachées et des trésors",
     "the search for hidden things and treasure", "le mariage et les voyages", "marriage and journeys"),
    ("Al-Zubana", "les pinces (du Scorpion)", "the claws (of the Scorpion)", "la délivrance des captifs",
     "the release of captives", "le commerce et le mariage", "trade and marriage"),
    ("Iklil", "la couronne", "the crown", "les amours durables et la solidité des constructions",
     "lasting love and sound building", "les querelles", "quarrels"),
    ("Al-Qalb", "le cœur (Antarès)", "the heart (Antares)", "la fermeté et les fondations",
     "firmness and foundations", "la concorde avec les puissants", "concord with the powerful"),
    ("Al-Shaulah", "le dard", "the sting", "la conquête et la ténacité", "conquest and tenacity",
     "les voyages en mer", "sea voyages"),
    ("Al-Na'am", "les autruches", "the ostriches", "le domptage des bêtes et la maîtrise de soi",
     "taming beasts and self-mastery", "la vie en société", "social life"),
    ("Al-Baldah", "la ville", "the city", "les moissons, les gains, les constructions et les voyages",
     "harvests, gains, building and journeys", "le mariage", "marriage"),
    ("Sa'd al-Dhabih", "la chance du sacrificateur", "the luck of the slaughterer", "la guérison et la délivrance",
     "healing and release", "les engagements", "commitments"),
    ("Sa'd Bula", "la chance de celui qui avale", "the luck of the swallower", "la guérison et la liberté",
     "healing and freedom", "les unions", "unions"),
    ("Sa'd al-Su'ud", "la chance des chances", "the luck of lucks", "l'entente des époux et la victoire",
     "harmony between spouses and victory", "l'exercice du pouvoir", "the exercise of power"),
    ("Sa'd al-Akhbiyah", "la chance des tentes", "the luck of the tents", "la protection et la rapidité des messagers",
     "protection and swift messengers", "les unions", "unions"),
    ("Al-Fargh al-Muqaddam", "le premier déversoir", "the first spout", "l'union, l'amour et la sûreté des voyageurs",
     "union, love and the safety of travellers", "les procès", "lawsuits"),
    ("Al-Fargh al-Mu'akhkhar", "le second déversoir", "the second spout", "les récoltes, les revenus et la guérison",
     "harvests, income and healing", "la construction", "building"),
    ("Batn al-Hut", "le ventre du poisson", "the belly of the fish", "le commerce, la sûreté des voyageurs et la joie des "
     "époux", "trade, the safety of travellers and the joy of spouses", "les trésors confiés", "treasure held in trust"),
]
LUNAR_MANSIONS = [
    (f"Demeure {n}, {ar} ({fr}). Favorable, selon la tradition : {good}. Défavorable : {bad}. La Lune de naissance "
     f"de %s s'y trouve : le tempérament en garde la couleur.",
     f"Mansion {n}, {ar} ({en}). Favourable, by tradition: {goodE}. Unfavourable: {badE}. %s's birth Moon stands "
     f"there: the temperament keeps its colour.")
    for n, (ar, fr, en, good, goodE, bad, badE) in enumerate(_MANSIONS, start=1)
]

DASHA_INTRO = (
    "En astrologie indienne, la vie se découpe en périodes planétaires (dasas) : chaque planète gouverne à son tour "
    "une période et ses sous-périodes, et donne les résultats qu'elle promet dans le thème de %s, selon sa force, les "
    "maisons qu'elle gouverne et celles qu'elle occupe.",
    "In Indian astrology, life is divided into planetary periods (dasas): each planet in turn governs a period and "
    "its sub-periods, and gives the results it promises in %s's chart, according to its strength, the houses it "
    "rules and those it occupies.")

_LORDS = {
    0: ("du Soleil", "of the Sun", "autorité, reconnaissance et vitalité ; les relations avec le père et les "
        "supérieurs sont favorisées", "authority, recognition and vitality; relations with the father and superiors "
        "are favoured", "conflits d'autorité, fatigue, tensions avec le père ou les supérieurs ; l'orgueil est à "
        "surveiller", "conflicts of authority, fatigue, tension with the father or superiors; pride needs watching"),
    1: ("de la Lune", "of the Moon", "paix intérieure, vie familiale heureuse, faveur du public et de la mère",
        "inner peace, happy family life, the favour of the public and of the mother",
        "instabilité émotionnelle, inquiétudes, déplacements, soucis liés à la mère",
        "emotional instability, worries, moves, concerns about the mother"),
    2: ("de Mercure", "of Mercury", "études, écrits, commerce et échanges fructueux",
        "study, writing, trade and fruitful exchanges", "nervosité, dispersion, erreurs de jugement ou de contrat",
        "nervousness, scattering, errors of judgement or contract"),
    3: ("de Vénus", "of Venus", "amour, mariage, arts, confort et aisance matérielle",
        "love, marriage, the arts, comfort and material ease",
        "excès de plaisir, déceptions affectives, dépenses", "excess of pleasure, disappointments in love, spending"),
    4: ("de Mars", "of Mars", "courage, initiatives réussies, biens fonciers, victoire sur les adversaires",
        "courage, successful initiatives, land, victory over opponents",
        "conflits, accidents, colère, litiges avec les frères ou les voisins",
        "conflicts, accidents, anger, disputes with brothers or neighbours"),
    5: ("de Jupiter", "of Jupiter", "sagesse, enfants, protection des maîtres, croissance et prospérité",
        "wisdom, children, the protection of teachers, growth and prosperity",
        "excès de confiance, promesses non tenues, soucis liés aux enfants ou aux maîtres",
        "overconfidence, broken promises, concerns about children or teachers"),
    6: ("de Saturne", "of Saturn", "travail patient récompensé, stabilité, responsabilités assumées",
        "patient work rewarded, stability, responsibilities well borne",
        "retards, solitude, fatigue et épreuves qui demandent de l'endurance",
        "delays, loneliness, fatigue and trials that call for endurance"),
    10: ("de Rahu", "of Rahu", "ambition, élévation rapide, contacts avec l'étranger et les nouveautés",
         "ambition, rapid rise, contacts with foreign lands and new things",
         "confusion, désirs excessifs, revers soudains et influences trompeuses",
         "confusion, excessive desires, sudden setbacks and misleading influences"),
    11: ("de Ketu", "of Ketu", "détachement, intuition, progrès spirituel", "detachment, intuition, spiritual progress",
         "pertes, isolement, ruptures inattendues", "losses, isolation, unexpected breaks"),
}
DASHA_LORDS = {}
for _p, (_fr, _en, _good, _goodE, _bad, _badE) in _LORDS.items():
    DASHA_LORDS[(_p, "+")] = (f"Période {_fr}, planète bien disposée dans le thème : {_good}.",
                              f"Period {_en}, a planet well disposed in the chart: {_goodE}.")
    DASHA_LORDS[(_p, "-")] = (f"Période {_fr}, planète affaiblie dans le thème : {_bad}.",
                              f"Period {_en}, a planet weakened in the chart: {_badE}.")

_HOUSES = [
    ("la santé, le corps et l'image de soi", "health, the body and self-image"),
    ("l'argent, la famille et la parole", "money, family and speech"),
    ("le courage, les frères et sœurs, les écrits et les courts voyages",
     "courage, brothers and sisters, writing and short journeys"),
    ("la mère, la maison, les biens et la paix intérieure", "the mother, the home, property and inner peace"),
    ("les enfants, l'intelligence, la création et les amours", "children, intelligence, creation and love affairs"),
    ("le travail, la santé, les dettes et les adversaires", "work, health, debts and opponents"),
    ("le mariage, les associations et les contrats", "marriage, partnerships and contracts"),
    ("les crises, les héritages, la longévité et les secrets", "crises, inheritance, longevity and secrets"),
    ("la chance, le père, les maîtres et les voyages lointains", "fortune, the father, teachers and long journeys"),
    ("la carrière, le statut et l'action", "career, status and action"),
    ("les gains, les amis et la réalisation des désirs", "gains, friends and the fulfilment of wishes"),
    ("les dépenses, l'étranger, le retrait et la vie spirituelle", "expenses, foreign lands, retreat and spiritual life"),
]
DASHA_HOUSES = [
    (f"La planète de la période gouverne la maison {['I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X', 'XI', 'XII'][h]} "
     f"du thème : {fr} passent au premier plan.",
     f"The period's planet rules house {h + 1} of the chart: {en} come to the fore.")
    for h, (fr, en) in enumerate(_HOUSES)
]
