// The cache of pieces: what it finds is the file's bytes, side by side as
// far as it says, however many pieces came and went; the oldest go first;
// a piece that goes on from a held one is told to read ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../core/support/morceaux.h"

namespace {

// A "file" of n bytes that differ from their neighbours.
std::string fichier(int64_t n) {
    std::string octets(static_cast<size_t>(n), '\0');
    for (int64_t i = 0; i < n; ++i) octets[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return octets;
}

// Reads [debut, fin) of the file into the cache as the stream does; fin at
// the file's end may cut the last block.
void lire(t_morceaux &m, const std::string &f, int64_t debut, int64_t fin) {
    char *ici = m.place(fin - debut);
    std::memcpy(ici, f.data() + debut, static_cast<size_t>(fin - debut));
    m.tenir(debut, fin - debut);
}

// Whether what trouver gives for the position is the file's bytes, with
// the position inside; false when nothing is found.
bool trouve_juste(t_morceaux &m, const std::string &f, int64_t position, int64_t depuis) {
    int64_t debut = -1, longueur = 0;
    const char *octets = m.trouver(position, depuis, debut, longueur);
    if (octets == nullptr) return false;
    EXPECT_LE(debut, position);
    EXPECT_GT(debut + longueur, position);
    EXPECT_EQ(debut % m.bloc(), 0);
    EXPECT_LE(debut + longueur, static_cast<int64_t>(f.size()));
    EXPECT_EQ(std::string(octets, static_cast<size_t>(longueur)), f.substr(static_cast<size_t>(debut), static_cast<size_t>(longueur)))
        << position << " " << depuis << " " << debut << " " << longueur;
    return true;
}

}  // namespace

// One piece: found from every byte of it, from the block of depuis on,
// never past what was read (the file's last block held in part).
TEST(Morceaux, UnePieceEtSesBords) {
    t_morceaux m(8192);
    const int64_t B = m.bloc();
    ASSERT_EQ(B, 64);
    const std::string f = fichier(10 * B + 37);
    int64_t debut = 0, longueur = 0;
    EXPECT_EQ(m.trouver(0, 0, debut, longueur), nullptr);
    lire(m, f, 6 * B, 10 * B + 37);
    struct t_cas {
        int64_t position, depuis, debut_attendu;
        bool trouve;
    };
    const t_cas cas[] = {
        {6 * B, 6 * B, 6 * B, true},           {8 * B + 5, 0, 6 * B, true},
        {8 * B + 5, 7 * B + 1, 7 * B, true},   {8 * B + 5, 8 * B + 9, 8 * B, true},
        {10 * B + 36, 6 * B, 6 * B, true},     {10 * B + 37, 6 * B, 0, false},
        {6 * B - 1, 0, 0, false},              {-1, 0, 0, false},
    };
    for (const t_cas &c : cas) {
        const char *octets = m.trouver(c.position, c.depuis, debut, longueur);
        ASSERT_EQ(octets != nullptr, c.trouve) << c.position;
        if (!c.trouve) continue;
        EXPECT_EQ(debut, c.debut_attendu) << c.position;
        EXPECT_EQ(debut + longueur, 10 * B + 37) << c.position;
        EXPECT_EQ(std::string(octets, static_cast<size_t>(longueur)), f.substr(static_cast<size_t>(debut))) << c.position;
    }
}

// Pieces of every size at random places, far more than it holds, some of
// them over blocks already held: whatever is found is the file's bytes,
// the latest pieces are all found, and the first ones are gone.
TEST(Morceaux, LesPlusAnciennesPartentLesAutresRestentJustes) {
    t_morceaux m(32 * 1024);
    const int64_t B = m.bloc();
    const int64_t n = 4000 * B + 77;
    const std::string f = fichier(n);
    uint64_t graine = 99;
    auto hasard = [&](int64_t borne) {
        graine = graine * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int64_t>((graine >> 33) % static_cast<uint64_t>(borne));
    };
    std::vector<std::pair<int64_t, int64_t>> lues;
    int trouves = 0;
    for (int k = 0; k < 5000; ++k) {
        int64_t debut = hasard(n / B) * B;
        int64_t fin = std::min(n, debut + 1 + hasard(k % 50 == 0 ? 60 * B : 5 * B));
        if (k % 7 == 0 && !lues.empty()) {  // over the last piece, as a span read across its end
            debut = lues.back().first;
            fin = std::min(n, lues.back().second + 3 * B);
        }
        lire(m, f, debut, fin);
        lues.emplace_back(debut, fin);
        for (int j = 0; j < 20; ++j) {
            int64_t p = hasard(n);
            if (trouve_juste(m, f, p, p - hasard(4 * B))) ++trouves;
        }
        // The piece just read is found from each of its ends.
        ASSERT_TRUE(trouve_juste(m, f, debut, debut)) << k;
        ASSERT_TRUE(trouve_juste(m, f, fin - 1, debut)) << k;
    }
    EXPECT_GT(trouves, 1000);  // random looks find something, not everything
    EXPECT_LT(trouves, 5000 * 20);
    // The room holds 512 blocks: the pieces of the first thousand reads are gone.
    int anciens = 0;
    for (int k = 0; k < 1000; ++k) {
        int64_t debut = 0, longueur = 0;
        int64_t p = lues[static_cast<size_t>(k)].first;
        bool encore = false;
        for (size_t j = 1000; j < lues.size() && !encore; ++j) encore = p >= lues[j].first && p < lues[j].second;
        if (!encore && m.trouver(p, p, debut, longueur) != nullptr) ++anciens;
    }
    EXPECT_EQ(anciens, 0);
}

// A piece right after a held block reads ahead a 2048th of the room; one
// on its own, or after a block that went, does not. The block is an 8192nd
// of the room.
TEST(Morceaux, LaLectureEnAvance) {
    t_morceaux m(4 * 1024 * 1024);
    const int64_t B = m.bloc();
    ASSERT_EQ(B, 512);
    const std::string f = fichier(10000 * B);
    EXPECT_EQ(m.l_avance(10 * B), 0);
    lire(m, f, 10 * B, 12 * B);
    EXPECT_EQ(m.l_avance(12 * B), 4 * B);
    EXPECT_EQ(m.l_avance(11 * B), 4 * B);
    EXPECT_EQ(m.l_avance(14 * B), 0);
    EXPECT_EQ(m.l_avance(0), 0);
    // The room goes round: block 11 is no longer held.
    for (int64_t k = 0; k < 8192 / 8; ++k) lire(m, f, (100 + 8 * k) * B, (108 + 8 * k) * B);
    EXPECT_EQ(m.l_avance(12 * B), 0);
}
