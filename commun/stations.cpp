// Noms et positions (WGS84, en degrés) des 301 stations, par numéro.
// Les coordonnées proviennent de stations.csv, converti une fois pour toutes :
// le juge ne lit aucun fichier à l'exécution.
#include "commun/stations.h"

// clang-format off
const char* const nom_station[NB_STATIONS] = {
    "Boulogne-Jean-Jaurès",  // 0
    "Duroc",  // 1
    "Cluny-La Sorbonne",  // 2
    "Mirabeau",  // 3
    "Porte d'Auteuil",  // 4
    "Cardinal-Lemoine",  // 5
    "Avenue Emile-Zola",  // 6
    "Charles Michels",  // 7
    "Boulogne Pont de Saint-Cloud",  // 8
    "Chardon-Lagache",  // 9
    "Jourdain",  // 10
    "Goncourt (Hôpital Saint-Louis)",  // 11
    "Telegraphe",  // 12
    "Rambuteau",  // 13
    "Pyrenees",  // 14
    "Mairie des Lilas",  // 15
    "Solférino",  // 16
    "Mairie d'Issy",  // 17
    "Vaugirard (Adolphe Chérioux)",  // 18
    "Lamarck-Caulaincourt",  // 19
    "Notre-Dame des Champs",  // 20
    "Assemblée Nationale",  // 21
    "Falguière",  // 22
    "Volontaires",  // 23
    "Saint-Georges",  // 24
    "Abbesses",  // 25
    "Notre-Dame de Lorette",  // 26
    "Front Populaire",  // 27
    "Porte de Versailles",  // 28
    "Trinité-d'Estienne d'Orves",  // 29
    "Rue du Bac",  // 30
    "Porte de la Chapelle",  // 31
    "Jules Joffrin",  // 32
    "Rennes",  // 33
    "Marx-Dormoy",  // 34
    "Corentin-Celton",  // 35
    "Convention",  // 36
    "Pernety",  // 37
    "Châtillon Montrouge",  // 38
    "Plaisance",  // 39
    "Carrefour-Pleyel",  // 40
    "Brochant",  // 41
    "La Fourche",  // 42
    "Gaité",  // 43
    "Saint-Denis-Universite",  // 44
    "Varenne",  // 45
    "Malakoff-Plateau de Vanves",  // 46
    "Mairie de Clichy",  // 47
    "Mairie de Saint-Ouen",  // 48
    "Porte de Saint-Ouen",  // 49
    "Porte de Vanves",  // 50
    "Garibaldi",  // 51
    "Saint-Denis-Porte de Paris",  // 52
    "Basilique de Saint-Denis",  // 53
    "Saint-Francois-Xavier",  // 54
    "Porte de Clichy",  // 55
    "Malakoff-Rue Etienne Dolet",  // 56
    "Les Agnettes",  // 57
    "Asnieres-Gennevilliers Les Courtilles",  // 58
    "Guy-Môquet",  // 59
    "Liège",  // 60
    "Cour Saint-Emilion",  // 61
    "Bibliotheque-Francois Mitterrand",  // 62
    "Olympiades",  // 63
    "Victor Hugo",  // 64
    "Pigalle",  // 65
    "La Chapelle",  // 66
    "Philippe Auguste",  // 67
    "Place de Clichy",  // 68
    "Père-Lachaise",  // 69
    "Porte Dauphine (Maréchal de Lattre de Tassigny)",  // 70
    "Barbès-Rochechouart",  // 71
    "Belleville",  // 72
    "Colonel Fabien",  // 73
    "Villiers",  // 74
    "Blanche",  // 75
    "Stalingrad",  // 76
    "Anvers",  // 77
    "Monceau",  // 78
    "Alexandre-Dumas",  // 79
    "Avron",  // 80
    "Jaurès",  // 81
    "Ménilmontant",  // 82
    "Ternes",  // 83
    "Courcelles",  // 84
    "Couronnes",  // 85
    "Rome",  // 86
    "Saint-Placide",  // 87
    "Strasbourg-Saint-Denis",  // 88
    "Montparnasse-Bienvenue",  // 89
    "Saint-Germain des Prés",  // 90
    "Gare de l'Est (Verdun)",  // 91
    "Marcadet-Poissonniers",  // 92
    "Etienne Marcel",  // 93
    "Château Rouge",  // 94
    "Saint-Michel",  // 95
    "Château d'Eau",  // 96
    "Mouton-Duvernet",  // 97
    "Alésia",  // 98
    "Gare du Nord",  // 99
    "Les Halles",  // 100
    "Odéon",  // 101
    "Denfert-Rochereau",  // 102
    "Porte de Clignancourt",  // 103
    "Raspail",  // 104
    "Mairie de Montrouge",  // 105
    "Place d'Italie",  // 106
    "Bobigny-Pablo-Picasso",  // 107
    "Porte de Pantin",  // 108
    "Eglise de Pantin",  // 109
    "Saint-Marcel",  // 110
    "Oberkampf",  // 111
    "Laumière",  // 112
    "Bobigny-Pantin (Raymond Queneau)",  // 113
    "Bréguet-Sabin",  // 114
    "Campo-Formio",  // 115
    "Richard-Lenoir",  // 116
    "Hoche",  // 117
    "Péreire",  // 118
    "Sentier",  // 119
    "République",  // 120
    "Réaumur-Sébastopol",  // 121
    "Anatole-France",  // 122
    "Porte de Bagnolet",  // 123
    "Porte de Champerret",  // 124
    "Quatre Septembre",  // 125
    "Louise Michel",  // 126
    "Arts-et-Métiers",  // 127
    "Wagram",  // 128
    "Pont de Levallois-Bécon",  // 129
    "Saint-Lazare",  // 130
    "Gallieni (Parc de Bagnolet)",  // 131
    "Gambetta",  // 132
    "Parmentier",  // 133
    "Europe",  // 134
    "Bourse",  // 135
    "Rue Saint-Maur",  // 136
    "Opéra",  // 137
    "Temple",  // 138
    "Malesherbes",  // 139
    "Havre-Caumartin",  // 140
    "Saint-Fargeau",  // 141
    "Pelleport",  // 142
    "Nation",  // 143
    "Concorde",  // 144
    "Bastille",  // 145
    "Louvre-Rivoli",  // 146
    "Bérault",  // 147
    "Champs-Elysées-Clémenceau",  // 148
    "Reuilly-Diderot",  // 149
    "George V",  // 150
    "Argentine",  // 151
    "Franklin-Roosevelt",  // 152
    "Palais-Royal (Musée du Louvre)",  // 153
    "Pont de Neuilly",  // 154
    "Saint-Mandé",  // 155
    "Château de Vincennes",  // 156
    "Esplanade de la Défense",  // 157
    "Châtelet",  // 158
    "Porte Maillot",  // 159
    "Charles de Gaulle-Etoile",  // 160
    "Tuileries",  // 161
    "Les Sablons (Jardin d'acclimatation)",  // 162
    "Porte de Vincennes",  // 163
    "Gare de Lyon",  // 164
    "Saint-Paul (Le Marais)",  // 165
    "Hôtel de Ville",  // 166
    "La Défense (Grande Arche)",  // 167
    "Porte des Lilas",  // 168
    "Simplon",  // 169
    "Vavin",  // 170
    "Cité",  // 171
    "Porte d'Orléans (Général Leclerc)",  // 172
    "Saint-Sulpice",  // 173
    "Picpus",  // 174
    "Ourcq",  // 175
    "Gare d'Austerlitz",  // 176
    "Quai de la Rapée",  // 177
    "Jacques-Bonsergent",  // 178
    "Sèvres-Lecourbe",  // 179
    "Bel-Air",  // 180
    "Bercy",  // 181
    "Kléber",  // 182
    "Bir-Hakeim (Grenelle)",  // 183
    "Dugommier",  // 184
    "Dupleix",  // 185
    "Cambronne",  // 186
    "Nationale",  // 187
    "Glacière",  // 188
    "La Motte-Picquet-Grenelle",  // 189
    "Edgar-Quinet",  // 190
    "Passy",  // 191
    "Pasteur",  // 192
    "Chevaleret",  // 193
    "Trocadéro",  // 194
    "Saint-Jacques",  // 195
    "Quai de la Gare",  // 196
    "Daumesnil (Félix Eboué)",  // 197
    "Corvisart",  // 198
    "Boissière",  // 199
    "Villejuif-Paul Vaillant Couturier (Hôpital Paul Brousse)",  // 200
    "Villejuif-Louis Aragon",  // 201
    "Pierre et Marie Curie",  // 202
    "La Courneuve-8-Mai-1945",  // 203
    "Poissonnière",  // 204
    "Porte d'Ivry",  // 205
    "Château Landon",  // 206
    "Le Kremlin-Bicêtre",  // 207
    "Jussieu",  // 208
    "Cadet",  // 209
    "Louis Blanc",  // 210
    "Censier-Daubenton",  // 211
    "Riquet",  // 212
    "Pont Neuf",  // 213
    "Porte d'Italie",  // 214
    "Pont Marie (Cité des Arts)",  // 215
    "Aubervilliers Pantin (4 Chemins)",  // 216
    "Mairie d'Ivry",  // 217
    "Villejuif-Léo Lagrange",  // 218
    "Fort d'Aubervilliers",  // 219
    "Maison Blanche",  // 220
    "Pyramides",  // 221
    "Chaussée d'Antin (La Fayette)",  // 222
    "Les Gobelins",  // 223
    "Tolbiac",  // 224
    "Porte de la Villette",  // 225
    "Le Peletier",  // 226
    "Sully-Morland",  // 227
    "Place Monge (Jardin des Plantes)",  // 228
    "Porte de Choisy",  // 229
    "Crimée",  // 230
    "Corentin-Cariou",  // 231
    "Bolivar",  // 232
    "Danube",  // 233
    "Botzaris",  // 234
    "Pré-Saint-Gervais",  // 235
    "Buttes-Chaumont",  // 236
    "Place des Fêtes",  // 237
    "Félix Faure",  // 238
    "Faidherbe-Chaligny",  // 239
    "Montgallet",  // 240
    "Porte Dorée",  // 241
    "Michel Bizot",  // 242
    "Commerce",  // 243
    "La Tour-Maubourg",  // 244
    "Ecole Militaire",  // 245
    "Pointe du Lac",  // 246
    "Saint-Sébastien-Froissart",  // 247
    "Filles du Calvaire",  // 248
    "Chemin Vert",  // 249
    "Ledru-Rollin",  // 250
    "Bonne Nouvelle",  // 251
    "Grands Boulevards",  // 252
    "Richelieu-Drouot",  // 253
    "Porte de Charenton",  // 254
    "Liberté",  // 255
    "Maisons-Alfort-Stade",  // 256
    "Charenton-Ecoles",  // 257
    "Ecole Vétérinaire de Maisons-Alfort",  // 258
    "Invalides",  // 259
    "Balard",  // 260
    "Créteil-L'Echat (Hôpital Henri Mondor)",  // 261
    "Créteil-Université",  // 262
    "Maisons-Alfort-Les Juilliottes",  // 263
    "Boucicaut",  // 264
    "Lourmel",  // 265
    "Madeleine",  // 266
    "Créteil-Préfecture (Hôtel de Ville)",  // 267
    "Billancourt",  // 268
    "Saint-Philippe du Roule",  // 269
    "Ranelagh",  // 270
    "Buzenval",  // 271
    "Alma-Marceau",  // 272
    "Robespierre",  // 273
    "Pont de Sèvres",  // 274
    "La Muette",  // 275
    "Exelmans",  // 276
    "Voltaire (Léon Blum)",  // 277
    "Charonne",  // 278
    "Jasmin",  // 279
    "Mairie de Montreuil",  // 280
    "Iéna",  // 281
    "Michel-Ange-Molitor",  // 282
    "Porte de Saint-Cloud",  // 283
    "Croix-de-Chavaux (Jacques Duclos)",  // 284
    "Michel-Ange-Auteuil",  // 285
    "Porte de Montreuil",  // 286
    "Miromesnil",  // 287
    "Saint-Ambroise",  // 288
    "Saint-Augustin",  // 289
    "Maraichers",  // 290
    "Marcel Sembat",  // 291
    "Rue des Boulets",  // 292
    "Rue de la Pompe (Avenue Georges Mandel)",  // 293
    "Ségur",  // 294
    "Maubert-Mutualité",  // 295
    "Sèvres-Babylone",  // 296
    "Vaneau",  // 297
    "Mabillon",  // 298
    "Eglise d'Auteuil",  // 299
    "Javel-André-Citroen",  // 300
};

// Indexed like nom_station: entry i of the name table, of this one and of longitude describe the
// same station, so an insertion, removal or reordering has to be made at the same place in all
// three. For example, index 0 gives 48.84228 here and 2.238863 in longitude for
// Boulogne-Jean-Jaurès. The compiler rejects a 302nd value, but a missing one would silently leave
// 0.0 at the end and shift the stations after the gap. The values run from 48.768111 (246, Pointe
// du Lac) to 48.946111 (44, Saint-Denis-Universite).
const double latitude[NB_STATIONS] = {
    48.84228,
    48.846849,
    48.850796,
    48.847085,
    48.848226,
    48.846657,
    48.846997,
    48.846535,
    48.84068,
    48.845205,
    48.875112,
    48.869958,
    48.875474,
    48.861205,
    48.873882,
    48.879761,
    48.858499,
    48.824309,
    48.839517,
    48.889674,
    48.844943,
    48.860787,
    48.84447,
    48.841506,
    48.878173,
    48.884594,
    48.876047,
    48.906567,
    48.832449,
    48.87633,
    48.855196,
    48.897245,
    48.892419,
    48.848458,
    48.890485,
    48.827085,
    48.837099,
    48.834226,
    48.810746,
    48.831826,
    48.919008,
    48.890587,
    48.887184,
    48.838632,
    48.946111,
    48.856871,
    48.822584,
    48.903234,
    48.911965,
    48.897375,
    48.827796,
    48.906094,
    48.929936,
    48.936777,
    48.851442,
    48.894252,
    48.815308,
    48.923104,
    48.930757,
    48.892207,
    48.879635,
    48.833339,
    48.82999,
    48.827271,
    48.869799,
    48.882237,
    48.8844,
    48.858062,
    48.883902,
    48.862653,
    48.871467,
    48.883611,
    48.872066,
    48.87761,
    48.881094,
    48.883556,
    48.884469,
    48.882973,
    48.880325,
    48.856228,
    48.851905,
    48.882428,
    48.866447,
    48.877973,
    48.87933,
    48.869091,
    48.882333,
    48.846878,
    48.869478,
    48.842987,
    48.853719,
    48.87613,
    48.891452,
    48.863972,
    48.886711,
    48.853168,
    48.872621,
    48.831113,
    48.828188,
    48.879995,
    48.862515,
    48.852118,
    48.833872,
    48.897402,
    48.838964,
    48.818676,
    48.831111,
    48.906375,
    48.888417,
    48.89315,
    48.838427,
    48.864992,
    48.884971,
    48.895455,
    48.856141,
    48.835153,
    48.859874,
    48.891229,
    48.884896,
    48.867513,
    48.867647,
    48.866615,
    48.892083,
    48.8646,
    48.886006,
    48.869638,
    48.888706,
    48.865455,
    48.883809,
    48.897154,
    48.875491,
    48.865335,
    48.865071,
    48.865254,
    48.87877,
    48.868654,
    48.864286,
    48.870577,
    48.866514,
    48.882892,
    48.873613,
    48.872101,
    48.86844,
    48.848093,
    48.866424,
    48.852962,
    48.860806,
    48.845471,
    48.867754,
    48.847154,
    48.872024,
    48.875337,
    48.869069,
    48.862589,
    48.884708,
    48.846423,
    48.844456,
    48.888138,
    48.858634,
    48.877551,
    48.874903,
    48.864344,
    48.881016,
    48.847336,
    48.844678,
    48.855236,
    48.857465,
    48.892187,
    48.877143,
    48.894344,
    48.842218,
    48.854936,
    48.823412,
    48.851071,
    48.845062,
    48.886857,
    48.842398,
    48.846485,
    48.870396,
    48.845627,
    48.841338,
    48.840195,
    48.871262,
    48.853943,
    48.839041,
    48.850435,
    48.847507,
    48.833217,
    48.83113,
    48.849297,
    48.840663,
    48.857449,
    48.842774,
    48.834948,
    48.863338,
    48.832901,
    48.837045,
    48.839498,
    48.829791,
    48.866983,
    48.796483,
    48.787563,
    48.815931,
    48.920786,
    48.8771,
    48.821356,
    48.878444,
    48.81013,
    48.846051,
    48.876009,
    48.881069,
    48.840234,
    48.887968,
    48.858554,
    48.819223,
    48.853575,
    48.903784,
    48.810521,
    48.804688,
    48.91495,
    48.822183,
    48.865822,
    48.873029,
    48.83593,
    48.826426,
    48.89739,
    48.874972,
    48.851621,
    48.842867,
    48.819876,
    48.890906,
    48.894656,
    48.880667,
    48.881816,
    48.879493,
    48.880272,
    48.878514,
    48.876878,
    48.842747,
    48.850178,
    48.844066,
    48.834785,
    48.837117,
    48.844795,
    48.857725,
    48.854891,
    48.768111,
    48.861169,
    48.863258,
    48.857103,
    48.851524,
    48.87059,
    48.871257,
    48.871942,
    48.832737,
    48.82662,
    48.809144,
    48.821898,
    48.814803,
    48.860205,
    48.836295,
    48.796682,
    48.78992,
    48.803355,
    48.841094,
    48.838735,
    48.870178,
    48.780003,
    48.831738,
    48.872046,
    48.855485,
    48.851975,
    48.864767,
    48.855726,
    48.829746,
    48.858046,
    48.842413,
    48.857878,
    48.855094,
    48.852504,
    48.862299,
    48.864794,
    48.845153,
    48.837961,
    48.857784,
    48.847915,
    48.853773,
    48.873752,
    48.861476,
    48.874476,
    48.852725,
    48.833629,
    48.852168,
    48.86394,
    48.847066,
    48.85009,
    48.851397,
    48.848816,
    48.853017,
    48.84715,
    48.846157,
};

// East of Greenwich, so positive throughout: from 2.228314 (8, Boulogne Pont de Saint-Cloud) to
// 2.46565 (246, Pointe du Lac). A degree here is shorter on the ground than a degree of latitude,
// by the cosine of the latitude: about 0.66 at 48.85, or some 73 km against 111 km. A distance
// worked out from both tables has to apply that factor first. These const tables are visible to
// other source files only because stations.h, included above, declares them extern; without that,
// a const at this level stays private to its own source file.
const double longitude[NB_STATIONS] = {
    2.238863,
    2.316937,
    2.345031,
    2.273075,
    2.257699,
    2.351623,
    2.295019,
    2.285999,
    2.228314,
    2.266442,
    2.389415,
    2.371095,
    2.398868,
    2.353496,
    2.385316,
    2.41648,
    2.323168,
    2.273666,
    2.301108,
    2.338761,
    2.328778,
    2.320998,
    2.317853,
    2.307949,
    2.337858,
    2.33795,
    2.337496,
    2.36592,
    2.288022,
    2.333109,
    2.325816,
    2.359508,
    2.344765,
    2.327782,
    2.359996,
    2.279412,
    2.296231,
    2.318616,
    2.301679,
    2.314122,
    2.342608,
    2.320175,
    2.32578,
    2.322492,
    2.362045,
    2.315057,
    2.298464,
    2.306011,
    2.333925,
    2.328943,
    2.305535,
    2.331831,
    2.356036,
    2.359366,
    2.314408,
    2.313772,
    2.297078,
    2.28628,
    2.284174,
    2.32722,
    2.327022,
    2.386632,
    2.375748,
    2.368033,
    2.285335,
    2.337699,
    2.3604,
    2.390861,
    2.327887,
    2.386859,
    2.277083,
    2.350144,
    2.376662,
    2.370811,
    2.314721,
    2.33338,
    2.367591,
    2.344667,
    2.308774,
    2.394676,
    2.397997,
    2.370783,
    2.383599,
    2.29831,
    2.30407,
    2.380543,
    2.321802,
    2.326793,
    2.354035,
    2.322753,
    2.333776,
    2.357995,
    2.349721,
    2.349618,
    2.349559,
    2.343286,
    2.356154,
    2.329705,
    2.327165,
    2.356713,
    2.345786,
    2.34017,
    2.332296,
    2.344848,
    2.330754,
    2.31974,
    2.355782,
    2.44919,
    2.391784,
    2.412763,
    2.360967,
    2.367956,
    2.378717,
    2.425327,
    2.370209,
    2.358566,
    2.371914,
    2.402352,
    2.297724,
    2.346552,
    2.36375,
    2.352094,
    2.28501,
    2.408031,
    2.29353,
    2.336233,
    2.288084,
    2.356733,
    2.304674,
    2.280414,
    2.325481,
    2.416697,
    2.39783,
    2.374582,
    2.322265,
    2.341376,
    2.379742,
    2.331758,
    2.360804,
    2.309052,
    2.327619,
    2.404515,
    2.401562,
    2.39549,
    2.322734,
    2.368975,
    2.341109,
    2.429205,
    2.31372,
    2.386134,
    2.30056,
    2.290128,
    2.309056,
    2.336687,
    2.260515,
    2.41876,
    2.44044,
    2.249793,
    2.347047,
    2.283162,
    2.295755,
    2.33013,
    2.272239,
    2.408089,
    2.373849,
    2.360956,
    2.351293,
    2.237018,
    2.406605,
    2.347431,
    2.329009,
    2.347321,
    2.325576,
    2.330701,
    2.401289,
    2.385913,
    2.365383,
    2.36591,
    2.3614,
    2.309531,
    2.400919,
    2.379733,
    2.293241,
    2.289335,
    2.38962,
    2.293612,
    2.302968,
    2.362856,
    2.343512,
    2.298727,
    2.326385,
    2.285812,
    2.31263,
    2.368126,
    2.286912,
    2.337135,
    2.372826,
    2.395943,
    2.350415,
    2.290059,
    2.36827,
    2.367804,
    2.377267,
    2.410599,
    2.348776,
    2.369291,
    2.361965,
    2.362263,
    2.354984,
    2.344572,
    2.364686,
    2.351606,
    2.373457,
    2.342233,
    2.359705,
    2.357163,
    2.392221,
    2.38429,
    2.363953,
    2.404409,
    2.358551,
    2.334314,
    2.334201,
    2.352542,
    2.357246,
    2.385508,
    2.340576,
    2.361525,
    2.352225,
    2.364532,
    2.37709,
    2.38216,
    2.374496,
    2.394012,
    2.388567,
    2.398468,
    2.381615,
    2.39302,
    2.291912,
    2.384092,
    2.390482,
    2.405383,
    2.402333,
    2.293952,
    2.310566,
    2.306403,
    2.46565,
    2.367211,
    2.366661,
    2.368184,
    2.375101,
    2.348491,
    2.344561,
    2.33866,
    2.40031,
    2.405852,
    2.43451,
    2.413133,
    2.422376,
    2.314403,
    2.27833,
    2.449413,
    2.450512,
    2.445574,
    2.287946,
    2.282143,
    2.325729,
    2.459363,
    2.237437,
    2.310019,
    2.270109,
    2.401927,
    2.300991,
    2.422983,
    2.231028,
    2.274155,
    2.259608,
    2.380021,
    2.3847,
    2.268177,
    2.441522,
    2.294162,
    2.261684,
    2.257122,
    2.434538,
    2.26415,
    2.411895,
    2.3146,
    2.373944,
    2.322002,
    2.406089,
    2.243579,
    2.389626,
    2.278442,
    2.307402,
    2.348209,
    2.326462,
    2.321258,
    2.335502,
    2.269136,
    2.2784,
};
// clang-format on

std::string station_en_clair(int s) { return std::to_string(s) + " (" + nom_station[s] + ")"; }
