// Writes the sample data tree into the directory given as the one argument.
#include <cstdio>
#include <string>

#include "tools/sample_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argc > 0 ? argv[0] : "vyr_sample_data");
        return 2;
    }
    std::string error;
    if (!tools::BuildSampleDataTree(argv[1], &error)) {
        std::fprintf(stderr, "vyr_sample_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
