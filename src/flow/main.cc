#include <cstdio>
int main() { std::puts("brisvane"); return 0; }
