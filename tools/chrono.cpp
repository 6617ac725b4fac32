// chrono: times one run of a command for the benchmark, the same way for
// every program it compares. The clock runs from just before the fork to the
// return of the wait, so a run costs its own start-up and nothing of a shell
// or of another wrapper; the peak resident memory is the child's own, from
// the wait.
//
//   chrono LIMITE_S COMMANDE [ARGUMENTS...]
//
// The command runs in the current directory, with its standard input, output
// and error on /dev/null; it is killed after LIMITE_S seconds (a whole number,
// 0 for none). Prints one line: the wall seconds, the peak in KiB and the
// outcome, "0" to "255" for an exit status, "limite" when the limit ended the
// run, "signal-N" when a signal did. Status 0 when a line was printed, 1 when
// the run could not be made.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t i_enfant = 0;
volatile sig_atomic_t e_limite = 0;

// The time limit is reached: the run is ended from the handler itself, so
// that a limit falling before the wait cannot be missed.
void sur_alarme(int) {
    e_limite = 1;
    if (i_enfant > 0) kill(static_cast<pid_t>(i_enfant), SIGKILL);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: chrono LIMITE_S COMMANDE [ARGUMENTS...]\n");
    std::exit(1);
}

double secondes(const timespec &debut, const timespec &fin) {
    return static_cast<double>(fin.tv_sec - debut.tv_sec) + static_cast<double>(fin.tv_nsec - debut.tv_nsec) / 1e9;
}

// In the child: the standard streams on /dev/null, then the command.
[[noreturn]] void lancer(char **t_commande) {
    int i_nul = open("/dev/null", O_RDWR);
    if (i_nul < 0) _exit(127);
    dup2(i_nul, 0);
    dup2(i_nul, 1);
    dup2(i_nul, 2);
    if (i_nul > 2) close(i_nul);
    execvp(t_commande[0], t_commande);
    _exit(127);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) usage();
    char *t_fin = nullptr;
    long i_limite = std::strtol(argv[1], &t_fin, 10);
    if (t_fin == argv[1] || *t_fin != '\0' || i_limite < 0 || i_limite > 1000000) usage();
    struct sigaction s_action;
    std::memset(&s_action, 0, sizeof s_action);
    s_action.sa_handler = sur_alarme;
    sigemptyset(&s_action.sa_mask);
    sigaction(SIGALRM, &s_action, nullptr);

    timespec debut, fin;
    clock_gettime(CLOCK_MONOTONIC, &debut);
    pid_t i_pid = fork();
    if (i_pid < 0) {
        std::perror("chrono: fork");
        return 1;
    }
    if (i_pid == 0) lancer(argv + 2);
    i_enfant = i_pid;
    if (i_limite > 0) alarm(static_cast<unsigned>(i_limite));
    int i_statut = 0;
    rusage s_usage;
    while (wait4(i_pid, &i_statut, 0, &s_usage) < 0) {
        if (errno != EINTR) {
            std::perror("chrono: wait4");
            return 1;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &fin);
    alarm(0);
    std::printf("%.6f %ld ", secondes(debut, fin), s_usage.ru_maxrss);
    if (e_limite && WIFSIGNALED(i_statut)) {
        std::printf("limite\n");
    } else if (WIFSIGNALED(i_statut)) {
        std::printf("signal-%d\n", WTERMSIG(i_statut));
    } else {
        std::printf("%d\n", WEXITSTATUS(i_statut));
    }
    return 0;
}
