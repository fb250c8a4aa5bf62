⟪depart⟫
# c.py recopié puis réécrit : des while partout, un dictionnaire pour les modes.
cache = {}


def distances(v, s):
    if s in cache:
        return cache[s]
    m = [10**9] * N
    m[s] = 0
    pile = [s]
    k = 0
    while k < len(pile):
        x = pile[k]
        k += 1
        j = 0
        while j < len(v[x]):
            y = v[x][j]
            j += 1
            if m[x] + 1 < m[y]:
                m[y] = m[x] + 1
                pile.append(y)
    cache[s] = m
    return m


def impasses(v):
    imp = [0] * N
    s = 0
    while s < N:
        if len(v[s]) == 1:
            avant, ici = -1, s
            while not imp[ici] and len(v[ici]) <= 2:
                imp[ici] = 1
                if len(v[ici]) == 1 and avant >= 0:
                    break
                apres = v[ici][1] if v[ici][0] == avant else v[ici][0]
                avant, ici = ici, apres
        s += 1
    return imp


def vers(v, a, b):
    db = distances(v, b)
    for y in v[a]:
        if db[y] < db[a]:
            return y
    return a


def fuite(v, imp, w, g1, g2):
    loin, score = w, -1
    for y in v[w]:
        e = min(distances(v, g1)[y], distances(v, g2)[y])
        if e > score and not imp[y]:
            score, loin = e, y
    return loin


def main():
    v = voisins()
    mots = (m for l in sys.stdin for m in l.split())
    imp = impasses(v)
    mode, nombre = int(next(mots)), int(next(mots))
    reponses = {
        1: lambda a, b: print(int(distances(v, b)[a] == 1), flush=True),
        2: lambda a, b: print(distances(v, b)[a], b if a == b else vers(v, a, b), flush=True),
    }
    n = 0
    while n < nombre:
        n += 1
        if mode == 3:
            print(imp[int(next(mots))], flush=True)
            continue
        if mode < 3:
            a, b = int(next(mots)), int(next(mots))
            reponses[mode](a, b)
            continue
        g1, g2 = 130, 196
        while True:
            print(g1, g2, flush=True)
            w = int(next(mots))
            if w < 0:
                break
            f = fuite(v, imp, w, g1, g2)
            g1 = vers(v, g1, f)
            g2 = vers(v, g2, w if distances(v, g1)[w] <= 1 else f)


main()
