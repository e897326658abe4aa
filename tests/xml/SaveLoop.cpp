// Saves a catalogue again and again, one generation after the other, until it is killed:
//   xml_save_loop PATH FIRST_GENERATION RECORDS
#include "GenerationCatalogue.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const int records = std::atoi(argv[3]);
    for (int generation = std::atoi(argv[2]);; ++generation) {
        if (!WriteGeneration(argv[1], generation, records)) {
            return 1;
        }
    }
}
