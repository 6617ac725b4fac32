// plancher: the floor of a conversion, for the benchmark. It reads its input
// once and writes a given number of bytes into a new file, both in blocks of
// 4 MiB through one buffer, then closes and removes that file: what moving
// the bytes of a conversion costs, without any work on them.
//
//   plancher ENTREE OCTETS SORTIE
//
// ENTREE is read to its end; SORTIE must not exist (it is created, written
// with OCTETS bytes taken from the buffer, closed and removed). Status 0 when
// every step went through, 1 with a message on the error output otherwise.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t I_BLOC = size_t{4} << 20;

[[noreturn]] void echec(const char *t_quoi, const char *t_nom) {
    std::fprintf(stderr, "plancher: %s %s: %s\n", t_quoi, t_nom, std::strerror(errno));
    std::exit(1);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: plancher ENTREE OCTETS SORTIE\n");
    std::exit(1);
}

// Reads the file named to its end, a block at a time into the buffer; gives
// the count of bytes read.
uint64_t lire_tout(const char *t_nom, std::vector<char> &b_tampon) {
    int i_fd = open(t_nom, O_RDONLY);
    if (i_fd < 0) echec("ouverture de", t_nom);
    uint64_t l_lus = 0;
    for (;;) {
        ssize_t i_n = read(i_fd, b_tampon.data(), b_tampon.size());
        if (i_n < 0 && errno == EINTR) continue;
        if (i_n < 0) echec("lecture de", t_nom);
        if (i_n == 0) break;
        l_lus += static_cast<uint64_t>(i_n);
    }
    close(i_fd);
    return l_lus;
}

// Creates the file named (it must not exist), writes l_octets bytes of the
// buffer into it a block at a time, closes and removes it.
void ecrire_puis_effacer(const char *t_nom, uint64_t l_octets, const std::vector<char> &b_tampon) {
    int i_fd = open(t_nom, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (i_fd < 0) echec("création de", t_nom);
    while (l_octets > 0) {
        size_t i_voulu = l_octets < b_tampon.size() ? static_cast<size_t>(l_octets) : b_tampon.size();
        ssize_t i_n = write(i_fd, b_tampon.data(), i_voulu);
        if (i_n < 0 && errno == EINTR) continue;
        if (i_n <= 0) echec("écriture de", t_nom);
        l_octets -= static_cast<uint64_t>(i_n);
    }
    if (close(i_fd) != 0) echec("fermeture de", t_nom);
    if (unlink(t_nom) != 0) echec("effacement de", t_nom);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) usage();
    char *t_fin = nullptr;
    errno = 0;
    unsigned long long l_octets = std::strtoull(argv[2], &t_fin, 10);
    if (t_fin == argv[2] || *t_fin != '\0' || errno != 0 || argv[2][0] == '-') usage();
    std::vector<char> b_tampon(I_BLOC);
    lire_tout(argv[1], b_tampon);
    ecrire_puis_effacer(argv[3], l_octets, b_tampon);
    return 0;
}
