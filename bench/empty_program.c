// The least that a localised program does.
#include <locale.h>

int main(void) {
    setlocale(LC_ALL, "");
    return 0;
}
