// The least that copying a file takes: a loop of 64 KiB reads and writes.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static _Alignas(4096) char buffer[64 << 10];
    if (argc != 3) return 2;
    const int source = open(argv[1], O_RDONLY);
    const int destination = open(argv[2], O_WRONLY | O_CREAT | O_EXCL, 0600);
    ssize_t count;
    while ((count = read(source, buffer, sizeof buffer)) > 0) {
        if (write(destination, buffer, (size_t)count) != count) return 1;
    }
    return count < 0 || close(destination) < 0;
}
