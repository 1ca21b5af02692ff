#include <cstdio>
int main() { std::fputs("usage: nibbet3-tower info|export|build ...\n", stderr); return 2; }
