// The bytes of the four data files for individuals and families already
// linked as a database links them: records, the name tree of NAME2.DAT,
// the note streams of NOTES2.DAT (formats.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paf/records.h"

namespace brisvane {

// The bytes of one data file.
struct FileBytes {
  std::shared_ptr<uint8_t[]> bytes;
  uint64_t size = 0;
};

// INDIV2.DAT of `individuals` (element 0 unused; RIN by index), their
// name and place references numbers of the texts, written as the nodes
// `nodeOf` gives them (PackNameTree).
FileBytes PackIndividuals(const std::vector<IndividualRecord*>& individuals,
                          const std::vector<int32_t>& nodeOf);

// MARR2.DAT of `marriages` (element 0 unused), places as for
// PackIndividuals.
FileBytes PackMarriages(const std::vector<MarriageRecord>& marriages,
                        const std::vector<int32_t>& nodeOf);

// NAME2.DAT holding `texts` (element 0 unused, each at most 17 bytes, each
// once) as a balanced tree in the tree's order; `nodeOf` gets the node of
// each text by its index.
FileBytes PackNameTree(const std::vector<std::string>& texts, std::vector<int32_t>& nodeOf);

// NOTES2.DAT of the note texts (lines ended by "\n") of the individuals
// (element 0 unused); `firstRecord` gets each one's first notes record,
// 0 for an empty text. An empty line is kept as a mark on the line after
// it (and a line of one blank when there are more in a row, since an empty
// line in a chain's last record would end the notes). The texts that would
// need records past 65535, which no reference reaches, are left out and
// their indexes added to `dropped`.
FileBytes PackNotes(const std::vector<std::string>& texts, std::vector<int32_t>& firstRecord,
                    std::vector<size_t>& dropped);

}  // namespace brisvane
