#include "app/win_main.h"

int main() { return qv::WinMain(); }
