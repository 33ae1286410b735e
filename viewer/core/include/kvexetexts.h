// The texts of the executable-file report: the localization library's strings 13100-13246 and
// 13500-13596 in rising order, one list from which the library's string table and the older
// executable filter's own texts are both made. X(number, text) for each.
#pragma once

// clang-format off
#define KV_EXE_TEXTS(X) \
    X(13100, "DOS EXECUTABLE") \
    X(13101, "Technical File Information:") \
    X(13102, " (Load High)") \
    X(13103, "DYNAMIC LINK LIBRARY") \
    X(13104, "WINDOWS EXECUTABLE") \
    X(13105, "Library:") \
    X(13106, "IBM OS/2") \
    X(13107, "Microsoft Windows") \
    X(13108, "Microsoft DOS 4.x") \
    X(13109, "Microsoft Windows 386") \
    X(13110, "Unknown") \
    X(13111, "Support for EAs and Long File Names") \
    X(13112, "Runs in 3.x Protected Mode") \
    X(13113, "Supports Proportional Fonts") \
    X(13114, "Contains a Fast-Load Area") \
    X(13115, "Bit ") \
    X(13116, "offset - ") \
    X(13117, "length - ") \
    X(13119, "entries - ") \
    X(13120, "segments - ") \
    X(13121, " bytes") \
    X(13122, "SINGLEDATA") \
    X(13123, "MULTIPLEDATA") \
    X(13124, "PROTMODE") \
    X(13125, "NOTWINDOWCOMPAT") \
    X(13126, "WINDOWAPI") \
    X(13127, "WINDOWCOMPAT") \
    X(13128, "First Segment contains Loader") \
    X(13129, "Linker detected Errors") \
    X(13130, "Resides above EMS Bank Line") \
    X(13131, "Per-Process Initialization") \
    X(13132, "Global Initialization") \
    X(13133, " is set") \
    X(13134, "Segment Table") \
    X(13135, "Num") \
    X(13136, "Type") \
    X(13137, "Offset") \
    X(13138, "Length") \
    X(13139, "Alloc") \
    X(13140, "Flags") \
    X(13141, "type ") \
    X(13142, "DATA") \
    X(13143, "CODE") \
    X(13144, "READONLY") \
    X(13145, "EXECUTEONLY") \
    X(13146, "READWRITE") \
    X(13147, "EXECUTEREAD") \
    X(13148, ", SHARED") \
    X(13149, ", NONSHARED") \
    X(13150, ", PRELOAD") \
    X(13151, ", LOADONCALL") \
    X(13152, ", EXPANDDOWN") \
    X(13153, ", NOEXPANDDOWN") \
    X(13154, ", CONFORMING") \
    X(13155, ", NONCONFORMING") \
    X(13156, ", NOIOPL") \
    X(13157, ", IOPL") \
    X(13158, ", 286 DPL = 1") \
    X(13159, ", 32-bit") \
    X(13160, ", HUGE") \
    X(13161, ", relocs") \
    X(13162, ", iterated") \
    X(13163, ", (moveable)") \
    X(13164, ", (fixed)") \
    X(13165, ", (discardable)") \
    X(13166, ", (nondiscardable)") \
    X(13167, ", (shared)") \
    X(13168, ", (nonshared)") \
    X(13169, "Resident-Name Table (Exported Functions)") \
    X(13170, "Nonresident-Name Table (Exported Functions)") \
    X(13171, "Entry Table Index") \
    X(13172, "Name") \
    X(13173, "Imported-Name Table (Link-Time Imports)") \
    X(13174, "WINDOWS EXECUTABLE") \
    X(13175, "WINDOWS EXECUTABLE FILE") \
    X(13176, "Image Optional Header") \
    X(13177, "Intel 860") \
    X(13178, "Intel 386") \
    X(13179, "MIPS R3000") \
    X(13180, "DEC Alpha AXP") \
    X(13181, "Relocation info stripped from file.") \
    X(13182, "File is executable  (i.e. no unresolved external references).") \
    X(13183, "Line nunbers stripped from file.") \
    X(13184, "Local symbols stripped from file.") \
    X(13185, "16 bit word machine.") \
    X(13186, "Low bytes of machine word are reversed.") \
    X(13187, "32 bit word machine.") \
    X(13188, "Debugging info stripped from file in .DBG file") \
    X(13189, "System File.") \
    X(13190, "File is a DLL.") \
    X(13191, "High bytes of machine word are reversed.") \
    X(13192, "Unknown subsystem.") \
    X(13193, "Image doesn't require a subsystem.") \
    X(13194, "Image runs in the Windows GUI subsystem.") \
    X(13195, "Image runs in the Windows character subsystem.") \
    X(13196, "Image runs in the OS/2 character subsystem.") \
    X(13197, "Image run  in the Posix character subsystem..") \
    X(13198, "Dll has a process initialization routine.") \
    X(13199, "Dll has a thread termination routine.") \
    X(13200, "Dll has a thread initialization routine.") \
    X(13201, "Break on load.") \
    X(13202, "Debug on load.") \
    X(13203, "Export Directory Virtual Address: ") \
    X(13204, "Export Directory Size: ") \
    X(13205, "Import Directory Virtual Address: ") \
    X(13206, "Import Directory Size: ") \
    X(13207, "Resource Directory ") \
    X(13208, "Virtual Address: ") \
    X(13209, "Resource Directory Size: ") \
    X(13210, "Exception Directory Virtual Address: ") \
    X(13211, "Exception Directory Size: ") \
    X(13212, "Security Directory Virtual Address: ") \
    X(13213, "Security Directory Size: ") \
    X(13214, "Base Relocation Table ") \
    X(13215, "Base Relocation Table Size: ") \
    X(13216, "Debug Directory Virtual Address: ") \
    X(13217, "Debug Directory Size: ") \
    X(13218, "Copyright Directory Virtual Address: ") \
    X(13219, "Copyright Directory Size: ") \
    X(13220, "Machine Value (MIPS GP) Virtual Address: ") \
    X(13221, "Machine Value (MIPS GP) Size: ") \
    X(13222, "TLS Directory Virtual Address: ") \
    X(13223, "TLS Directory Size: ") \
    X(13224, "Load Configuration Directory Virtual Address: ") \
    X(13225, "Load Configuration Directory Size: ") \
    X(13226, ".edata") \
    X(13227, ".idata") \
    X(13228, " - No exported functions") \
    X(13229, "Ordinal") \
    X(13230, "Entry Point") \
    X(13232, "Function Name") \
    X(13233, "Section contains code") \
    X(13234, "Section contains initialized data") \
    X(13235, "Section contains uninitialized data") \
    X(13236, "Section contains comments or other information") \
    X(13237, "Section contains an overlay") \
    X(13238, "Section contents will not become part of image") \
    X(13239, "Section contents comdat") \
    X(13240, "Section can be discarded") \
    X(13241, "Section is not cachable") \
    X(13242, "Section is not pageable") \
    X(13243, "Section is shareable") \
    X(13244, "Section is executable") \
    X(13245, "Section is readable") \
    X(13246, "Section is writeable") \
    X(13500, "Header Information") \
    X(13501, "Signature:") \
    X(13502, "Last Page Size:") \
    X(13503, "Total Pages in File:") \
    X(13504, "Relocation Items:") \
    X(13505, "Paragraphs in Header:") \
    X(13506, "Minimum Extra Paragraphs:") \
    X(13507, "Maximum Extra Paragraphs:") \
    X(13508, "Initial Stack Segment:") \
    X(13509, "Initial Stack Pointer:") \
    X(13510, "Complemented Checksum:") \
    X(13511, "Initial Instruction Pointer:") \
    X(13512, "Initial Code Segment:") \
    X(13513, "Relocation Table Offset:") \
    X(13514, "Overlay Number:") \
    X(13515, "Reserved:") \
    X(13516, "Offset to New Header:") \
    X(13517, "Memory Needed:") \
    X(13518, "General Information") \
    X(13519, "Module Name:") \
    X(13520, "Description:") \
    X(13521, "Operating System:") \
    X(13522, "Linker Version:") \
    X(13523, "Checksum:") \
    X(13524, "Automatic Data Segment:") \
    X(13525, "Initial Heap Size:") \
    X(13527, "Initial CS:IP:") \
    X(13528, "Initial SS:SP:") \
    X(13529, "Additional Information:") \
    X(13530, "Fast-Load Start:") \
    X(13531, "Fast-Load Length:") \
    X(13532, "Expected Windows Version:") \
    X(13533, "Entry Table:") \
    X(13534, "Segment Table:") \
    X(13535, "Resource Table:") \
    X(13536, "Resident-Name Table:") \
    X(13537, "Module-Reference Table:") \
    X(13538, "Imported-Names Table:") \
    X(13539, "Nonresident-Name Table:") \
    X(13540, "Moveable Entry Points:") \
    X(13541, "Alignment:") \
    X(13542, "Flags:") \
    X(13543, "Image File Header") \
    X(13544, "Machine:") \
    X(13545, "Number of Sections:") \
    X(13546, "Symbols Pointer:") \
    X(13547, "Number of Symbols:") \
    X(13548, "Size of Optional Header") \
    X(13549, "Magic:") \
    X(13551, "Size of Code:") \
    X(13552, "Size of Initialized Data:") \
    X(13553, "Size of Uninitialized Data:") \
    X(13554, "Address of Entry Point:") \
    X(13555, "Base of Code:") \
    X(13556, "Base of Data:") \
    X(13557, "Image Base:") \
    X(13558, "Section Alignment:") \
    X(13559, "File Alignment:") \
    X(13560, "Operating System Version:") \
    X(13561, "Image Version:") \
    X(13562, "Subsystem Version:") \
    X(13563, "Reserved1:") \
    X(13564, "Size of Image:") \
    X(13565, "Size of Headers:") \
    X(13567, "Subsystem:") \
    X(13568, "DLL Characteristics:") \
    X(13569, "Size of Stack Reserve:") \
    X(13570, "Size of Stack Commit:") \
    X(13571, "Size of Heap Reserve:") \
    X(13572, "Size of Heap Commit:") \
    X(13573, "Loader Flags:") \
    X(13574, "Size of Data Directory:") \
    X(13575, "Data Directory:") \
    X(13576, "Section Table") \
    X(13577, "Section name:") \
    X(13578, "Virtual Size:") \
    X(13579, "Virtual Address:") \
    X(13580, "Size of raw data:") \
    X(13581, "Pointer to Raw Data:") \
    X(13582, "Pointer to Relocations:") \
    X(13583, "Pointer to Line Numbers:") \
    X(13584, "Number of Relocations:") \
    X(13585, "Number of Line Numbers:") \
    X(13586, "Export Table") \
    X(13587, "Name:") \
    X(13588, "Characteristics:") \
    X(13589, "Time Date Stamp:") \
    X(13590, "Version:") \
    X(13591, "Base:") \
    X(13592, "Number of Functions:") \
    X(13593, "Number of Names:") \
    X(13594, "Import Table") \
    X(13595, "Link Version:") \
    X(13596, " ")
// clang-format on
