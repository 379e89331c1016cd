// lumavale-data: builds the game's data set from the sources in data/.
//
//   lumavale-data <source folder> <output folder> [--sheet <png>] [--showcase <png>]
//
// Everything is drawn, synthesized and composed here from our own sources;
// the same sources always give the same bytes.

#include "ArchiveReadBack.h"
#include "ArtCatalog.h"
#include "ContactSheet.h"
#include "DataSetWriter.h"
#include "Fail.h"

#include <string>

int main(int argc, char** argv) {
    using namespace datagen;
    if (argc < 3)
        Fail("usage: lumavale-data <source folder> <output folder> [--sheet <png>] [--showcase "
             "<png>]");
    const std::string source = argv[1];
    const std::string output = argv[2];
    std::string sheet;
    std::string showcase;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sheet")
            sheet = argv[i + 1];
        else if (option == "--showcase")
            showcase = argv[i + 1];
        else
            Fail("unknown option " + option);
    }

    const std::vector<ArtClip> clips = MakeArtCatalog(source);
    DataSetWriter writer(source, output);
    writer.WriteArchives(clips);
    writer.WriteSounds();
    writer.WriteMusic();
    writer.WriteConfiguration();
    writer.WriteHelp(clips);
    if (!sheet.empty())
        WriteContactSheet(ReadBackArchives(clips, output), sheet);
    if (!showcase.empty())
        WriteShowcase(clips, showcase);
    return 0;
}
