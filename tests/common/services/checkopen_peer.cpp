// Another process holding the shared database locked for a while:
//   checkopen_peer DATABASE MILLISECONDS READY-FILE
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    sqlite3* h = nullptr;
    if (sqlite3_open(argv[1], &h) != SQLITE_OK) return 3;
    if (sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 4;
    std::ofstream(argv[3]) << "held";
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return 0;
}
