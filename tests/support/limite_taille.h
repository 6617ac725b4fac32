// A limit on the size of the files this process writes (RLIMIT_FSIZE), set
// for as long as the object lives and put back as it was after; the write
// that crosses it fails part way (EFBIG) when SIGXFSZ is ignored.
#pragma once

#include <sys/resource.h>

struct t_limite {
    explicit t_limite(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &avant_);
        rlimit r = avant_;
        r.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~t_limite() { setrlimit(RLIMIT_FSIZE, &avant_); }
    t_limite(const t_limite &) = delete;
    t_limite &operator=(const t_limite &) = delete;
    rlimit avant_;
};
