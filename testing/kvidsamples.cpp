// The sample files of identification and the sample notation they are written in.
#include "kvidsamples.h"
#include <cstdlib>

namespace {

// clang-format off
const KvIdSample k_samples[] = {
    {"word4", "FILE", "0:31 BE 00 00 00 AB 00|96:00|116:00", 128, 1000},
    {"word5", "FILE", "0:31 BE 00 00 00 AB 00|96:00|116:05", 128, 1001},
    {"word6_by_116", "FILE", "0:31 BE 00 00 00 AB 00|96:00|116:08", 128, 1076},
    {"word6_dbdb", "FILE", "0:DB DB 00 00 00 AB 00|116:09", 128, 1076},
    {"dc_a5_69", "FILE", "0:DC A5 69 00", 0, 1102},
    {"windows_write", "FILE", "0:32 BE 00 00 00 AB 00|96:01|116:00", 128, 1047},
    {"works1", "FILE", "0:01 FE 00", 0, 1048},
    {"works2", "FILE", "0:01 FE 01", 0, 1049},
    {"windows_works_wp", "FILE", "0:01 FE 05 41", 0, 1068},
    {"wordstar5", "FILE", "0:1D 7D 00 00 50|125:7D 00 1D", 0, 1002},
    {"wordstar55_as_5", "FILE", "0:1D 7D 00 00 55|125:7D 00 1D", 0, 1002},
    {"wordstar6", "FILE", "0:1D 7D 00 00 60|125:7D 00 1D", 0, 1050},
    {"wordstar7", "FILE", "0:1D 7D 00 00 70|125:7D 00 1D", 0, 1067},
    {"wordstar2000", "FILE", "0:7F 20 57 53 32 30 30 30 FF 31 2E 30 30 FF FF FF FF", 0, 1004},
    {"wp_encrypted_12", "FILE", "0:FF 57 50 43|12:01", 16, 1078},
    {"wp_encrypted_13", "FILE", "0:FF 57 50 43|13:01", 16, 1078},
    {"wp50", "FILE", "0:FF 57 50 43|8:01 0A 00 00", 16, 1005},
    {"wp51", "FILE", "0:FF 57 50 43|8:01 0A 00 01", 16, 1038},
    {"wp51_japan", "FILE", "0:FF 57 50 43|8:01 3A 00 01", 16, 1083},
    {"wp60", "FILE", "0:FF 57 50 43|8:01 0A 02 00", 16, 1075},
    {"wp61", "FILE", "0:FF 57 50 43|8:01 0A 02 01", 16, 1097},
    {"wp_informs", "FILE", "0:FF 57 50 43|8:15 0C 01", 16, 1650},
    {"mac_wp3", "FILE", "0:FF 57 50 43|8:01 2C 03", 16, 1080},
    {"mac_wp2", "FILE", "0:FF 57 50 43|8:01 2C 02", 16, 1059},
    {"wp_graphic2", "FILE", "0:FF 57 50 43|8:01 16 02", 16, 1527},
    {"wp_graphic", "FILE", "0:FF 57 50 43|8:01 16 05", 16, 1507},
    {"wp_other", "FILE", "0:FF 57 50 43|8:07", 16, 1095},
    {"multimate36", "FILE", "440:09|467:'A'|508:01|512:02|1026:FF 03 B3", 1100, 1007},
    {"multimate_adv2", "FILE", "440:09|508:01|512:02|1026:FF 03 B3", 1100, 1006},
    {"multimate4", "FILE", "467:'A'|511:04|512:02 00|1026:FF 03 B3", 1100, 1039},
    {"multimate_note", "FILE", "0:82 00|4:63 00 C8 01 00 00 00 00 10 00 00|1840:B3", 1850, 1041},
    {"dxf_binary", "FILE", "0:'AutoCAD Binary DXF' 0D 0A 1A 00", 0, 1545},
    {"dxb", "FILE", "0:'AutoCAD DXB 1.0' 0D 0A 1A 00", 0, 1545},
    {"dxf_text", "FILE", "0:'  0' 0A 'SECTION' 0A '  2' 0A 'HEADER' 0A", 0, 1544},
    {"html", "FILE", "0:'<!DOCTYPE html>' 0A '<HTML><head>'", 0, 1101},
    {"dca_rft", "FILE", "0:00 05 E1 03 00 00 10 E2 05 00", 0, 1008},
    {"samna", "FILE", "0:1A 53 00 00 03 00", 0, 1011},
    {"pfs_write_b", "FILE", "640:06 'WRD PC' 00 00 '2.00'", 0, 1013},
    {"pfs_write_b_type2", "FILE", "640:06 'TYPE 2' 00 00 '2.00'", 0, 1013},
    {"pfs_write_a", "FILE", "640:06 'WRD PC' 00 00 '1.00'", 0, 1012},
    {"ibm_writing_assistant", "FILE", "640:06 'IBM   '", 0, 1016},
    {"pro_write1", "FILE", "640:06 'TYPE 3'", 0, 1014},
    {"pro_write2", "FILE", "640:06 'TYPE 4'", 0, 1015},
    {"first_choice3", "FILE", "8:0C 'GERBILDOC3'", 0, 1058},
    {"first_choice_wp", "FILE", "8:0C 'GERBILDOC1'", 0, 1017},
    {"first_choice_db", "FILE", "8:0C 'GERBILDB'", 0, 1214},
    {"officewriter", "FILE", "0:'5.0'|512:B3|1024:B3|1536:B3", 0, 1051},
    {"mac_wp1", "FILE", "65:'WPD0SSIW'", 80, 1035},
    {"mac_wp2_res", "FILE", "65:'WPD1WPC2'", 80, 1059},
    {"mac_works_wp", "FILE", "65:'AWWPPSI2'", 80, 1060},
    {"mac_works_wp_data", "FILE", "3:05|17:01", 20, 1060},
    {"mac_works_db", "FILE", "65:'AWDBPSI2'", 80, 1215},
    {"mac_works_db_data", "FILE", "3:05|16:00 02", 20, 1215},
    {"mac_works_ss", "FILE", "65:'AWSSPSI2'", 80, 1417},
    {"mac_works_ss_data", "FILE", "3:05|16:00 03", 20, 1417},
    {"rtf_japan", "FILE", "0:'{\\rtf1\\jis'", 0, 1091},
    {"rtf", "FILE", "0:'{\\rtf1\\ansi'", 0, 1028},
    {"rtf_upper", "FILE", "0:'{\\RTF1'", 0, 1028},
    {"fe34", "FILE", "0:FE 34|120:00 00 01 00", 0, 1029},
    {"mac_word5", "FILE", "0:FE 37 00 23|20:00 00 01 00", 0, 1073},
    {"mac_word5_res", "FILE", "65:'WDBNMSWD'|128:FE 37 00 23|148:00 00 01 00", 0, 1073},
    {"mac_word4", "FILE", "0:FE 37 00 1C|20:00 00 01 00", 0, 1030},
    {"mac_word4_res", "FILE", "65:'WDBNMSWD'|128:FE 37 00 1C|148:00 00 01 00", 0, 1030},
    {"winword1", "FILE", "0:9B A5|18:00 00 00 00 00 00", 0, 1054},
    {"winword2", "FILE", "0:DB A5 2D 00", 0, 1065},
    {"word6_plain", "FILE", "0:DC A5 65 00 2D C0", 0, 1082},
    {"pro_write_plus", "NOTE.PWP", "0:'[ver]' 0D 0A", 0, 1061},
    {"ami_pro", "NOTE.SAM", "0:'[ver]' 0D 0A", 0, 1057},
    {"ami_encrypted", "FILE", "0:'[encrypt]' 0D 0A", 0, 1057},
    {"legacy", "FILE", "0:'# VE # 4.00'", 0, 1062},
    {"wordstar_windows", "FILE", "0:'# VV # 5.00'", 0, 1064},
    {"justwrite1", "FILE", "0:'FFFFIIII' 01", 0, 1066},
    {"qa_write3", "FILE", "0:'FFFFIIII' 08", 0, 1079},
    {"justwrite2", "FILE", "0:'FFFFIIII' 07 00", 0, 1069},
    {"mass11", "FILE", "0:5A 00|92:C9 00|296:C9 00", 0, 1031},
    {"mark_1037", "FILE", "91:1C|293:1D|495:05 81", 0, 1037},
    {"macwrite2", "FILE", "0:00 2E 00 2E|135:06 12 01 00", 0, 1032},
    {"macwrite2_res", "FILE", "65:'MW2DMWII'", 80, 1032},
    {"smartware", "FILE", "0:53 04 02 01 08 00 00 00 F6 FF|32:01 00 02 00 03 00 04 00", 0, 1010},
    {"arc", "FILE", "0:1A 08", 0, 1804},
    {"tiff_intel", "FILE", "0:'II*' 00", 0, 1501},
    {"tiff_motorola", "FILE", "0:'MM' 00 '*'", 0, 1501},
    {"bmp", "FILE", "0:'BM'|14:28 00 00 00", 0, 1500},
    {"jfif", "FILE", "0:FF D8 FF E0 00", 0, 1535},
    {"jfif_res", "FILE", "65:'JPEG8BIM'|128:FF D8 FF E1 01", 0, 1535},
    {"powerpoint3", "FILE", "0:ED DE AD 0B 03", 0, 1540},
    {"powerpoint4", "FILE", "0:ED DE AD 0B 04", 0, 1538},
    {"os2_bitmap", "FILE", "0:'BM'|14:0C 00 00 00", 0, 1514},
    {"icon", "FILE", "0:00 00 01 00 01 00|18:16 00 00 00|22:28 00 00 00", 0, 1515},
    {"cursor", "FILE", "0:00 00 02 00 01 00|18:16 00 00 00|22:28 00 00 00", 0, 1516},
    {"gif89", "FILE", "0:'GIF89a'", 0, 1503},
    {"gif87", "FILE", "0:'GIF87a'", 0, 1503},
    {"eps_tiff", "FILE", "0:C5 D0 D3 C6", 0, 1504},
    {"pict2", "FILE", "522:00 11 02 FF 0C 00", 0, 1506},
    {"pict", "FILE", "522:11 01", 0, 1510},
    {"lotus_pic", "FILE", "0:01 00 00 00 01 00 08 00 44 00 00 00 00 0C 7F 09 06", 0, 1509},
    {"ami_draw", "FILE", "0:'SM'", 0, 1511},
    {"placeable_wmf", "FILE", "0:D7 CD C6 9A", 0, 1508},
    {"wmf", "FILE", "0:01 00 09 00 00 03", 0, 5000},
    {"os2_metafile", "FILE", "0:12 34 D3 A8 A8 00 00 00 '00000001'", 0, 1542},
    {"micrografx", "FILE", "0:01 FF 02 04 03", 0, 1517},
    {"targa_by_ext", "PIC.TGA", "0:'hello'", 0, 1512},
    {"hpgl_by_ext", "PLOT.PGL", "0:'hello'", 0, 1522},
    {"harvard3_chart", "FILE", "0:'HGB3' 00 00", 0, 1523},
    {"harvard3_show", "FILE", "0:'HGB1' 00 00", 0, 1525},
    {"harvard2_chart", "FILE", "0:'Falc' 00 00", 0, 1524},
    {"os2_123", "FILE", "0:00 01 00 00 'DEBR' 00 00 04 00 01 00|26:'123G'", 0, 1430},
    {"os2_123_chart", "FILE", "0:00 01 00 00 'DEBR' 00 00 04 00 01 00|26:'GRPH'", 0, 1431},
    {"freelance", "FILE", "0:00 01 00 00 'DEBR' 00 00 04 00 01 00|26:'XXXX'", 0, 1526},
    {"freelance3", "FILE", "0:00 01 00 00 'FREELANCE'", 0, 1547},
    {"gem_image", "PIC.IMG", "0:00 01 00 08", 0, 1513},
    {"corel5", "FILE", "0:'RIFF' 00 00 00 00 'CDR5'", 0, 1541},
    {"corel4", "FILE", "0:'RIFF' 00 00 00 00 'CDR4'", 0, 1537},
    {"corel3", "FILE", "0:'RIFF' 00 00 00 00 'CDR '", 0, 1521},
    {"corel2", "FILE", "0:'WL' 70 00", 0, 1520},
    {"wave", "FILE", "0:'RIFF' 00 00 00 00 'WAVE'", 0, 1700},
    {"avi", "FILE", "0:'RIFF' 00 00 00 00 'AVI '", 0, 1701},
    {"zip", "FILE", "0:'PK' 03 04", 0, 1802},
    {"zip_spanned", "FILE", "0:'PK' 07 08 'PK' 03 04", 0, 1802},
    {"sfx_50", "FILE", "0:'MZ'|50:'PKWARE'", 0, 1803},
    {"sfx_51", "FILE", "0:'MZ'|51:'PKWARE'", 0, 1803},
    {"exe", "FILE", "0:'MZ'", 64, 1800},
    {"com_by_ext", "RUN.COM", "0:'hello'", 0, 1801},
    {"displaywrite3", "FILE", "0:80 00 00 09 20 00 4F 7B 4A 5D 02", 0, 1009},
    {"displaywrite4", "FILE", "0:80 00 00 09 20 00 4F 7B 4A 5D 18|27:00", 0, 1036},
    {"displaywrite5", "FILE", "0:80 00 00 09 20 00 4F 7B 4A 5D 18|27:01", 0, 1053},
    {"qa_write_wp", "FILE", "0:'TBWP' 00", 0, 1040},
    {"qa_write_tx", "FILE", "0:'TBTX' 00", 0, 1040},
    {"framework", "FILE", "0:41 41 41 41 41 41 ED FB 00 00 01 00 10 01", 0, 1203},
    {"smart_db", "FILE", "0:53 04 03 31 E0 03", 0, 1200},
    {"smart_ss", "FILE", "0:53 04 01 01 14", 0, 1404},
    {"works_ss", "FILE", "0:00 00 02 00 04 04 05 54 02 00 00 00", 0, 1407},
    {"windows_works_ss", "FILE", "0:00 00 02 00 04 04 05 54 02 00 00 45", 0, 1418},
    {"works3_ss", "FILE", "0:FF 00 02 00 04 04 05 54 02 00 00 4E", 0, 1426},
    {"works3_ss_1432", "FILE", "0:FF 00 02 00 04 04 05 54 02 00 00 53", 0, 1432},
    {"windows_works_db", "FILE", "0:20 54 02 00 00 00 05 54 02 00 00 44", 0, 1216},
    {"vp_planner", "FILE", "0:00 00 02 00 04 04 F3 00 02 00 FF 00", 0, 1408},
    {"lotus1", "FILE", "0:00 00 02 00 04 04 01", 0, 1401},
    {"lotus2", "FILE", "0:00 00 02 00 06 04", 0, 1402},
    {"lotus3", "FILE", "0:00 00 1A 00 00 10", 0, 1403},
    {"lotus4", "FILE", "0:00 00 1A 00 02 10", 0, 1421},
    {"symphony", "FILE", "0:00 00 02 00 05 04", 0, 1400},
    {"snapshot_1651", "FILE", "0:00 01 90 81 8E 93|26:01", 0, 1651},
    {"snapshot_1652", "FILE", "0:00 01 90 81 8E 93|26:00", 0, 1652},
    {"mosaic_twin", "FILE", "0:00 00 02 00 08 22", 0, 1409},
    {"quattro_win", "FILE", "0:00 00 02 00 01 10", 0, 1420},
    {"quattro_win6", "FILE", "0:00 00 02 00 02 10", 0, 1429},
    {"quattro_pro", "FILE", "0:00 00 02 00 20 51", 0, 1411},
    {"quattro_pro5", "FILE", "0:00 00 02 00 21 51", 0, 1428},
    {"quattro_japan", "FILE", "0:00 00 02 00 01 11", 0, 1422},
    {"quattro", "FILE", "0:00 00 02 00 0B 0A", 0, 1412},
    {"supercalc5", "FILE", "0:'SuperCalc90b' 02 04", 0, 1410},
    {"pfs_plan", "FILE", "0:06 00 0C 00 'Dolph 1.0'", 0, 1413},
    {"first_choice_ss", "FILE", "8:0C 'JED'", 0, 1414},
    {"excel2", "FILE", "0:09 00 04 00 07 00 10 00", 0, 1405},
    {"excel5", "FILE", "0:09 08 08 00", 0, 1424},
    {"multiplan4", "FILE", "0:0C EF 4D 50 95 01", 0, 1425},
    {"excel2_40", "FILE", "0:09 00 04 00 40 01 10 00", 0, 1405},
    {"excel3", "FILE", "0:09 02 05 00 02 00 10 00", 0, 1415},
    {"excel4", "FILE", "0:09 04 05 00 02 00 10 00", 0, 1419},
    {"excel2_chart", "FILE", "0:09 00 06 00 02 00 20 00", 0, 1529},
    {"excel3_chart", "FILE", "0:09 02 05 00 00 00 20 00", 0, 1530},
    {"excel4_chart", "FILE", "0:09 04 06 00 07 07 20 00", 0, 1531},
    {"manuscript1", "FILE", "0:'*R1' 0D 0A", 0, 1044},
    {"manuscript2", "FILE", "0:'*R2' 0D 0A", 0, 1045},
    {"enable4", "FILE", "0:81 CD AB 00 00 41", 0, 1074},
    {"enable3", "FILE", "0:81 CD AB", 0, 1046},
    {"enable_ss", "FILE", "0:02 CD AB", 0, 1406},
    {"pcfile_db", "FILE", "0:'PCF:dB;'", 0, 1043},
    {"pcfile_3", "FILE", "0:'PCF+3;'", 0, 1043},
    {"works_db", "FILE", "0:20 54 02 00 00 00 05 54 02 00 00 00", 0, 1204},
    {"dataease", "FILE", "0:17 00|31:01 02 01 02 01", 0, 1205},
    {"generic_wks", "FILE", "0:00 00 02 00 30 00 06 00 08 00 00 00 00 00 00 00 00 00 02 00 01 00 00 03 00 01 00 00 2F 00 01 00 00 96 00 00 00", 0, 1416},
    {"qa_database", "FILE", "0:'SYMANTEC TOUCHBA'", 0, 1208},
    {"access", "FILE", "1030:'Rich'", 0, 1218},
    {"reflex", "FILE", "4:'Reflex2'", 0, 1209},
    {"ceo_decision", "FILE", "8:00 00 02 00 00 80 00 00 11 11 00 00 00 07", 0, 1219},
    {"ichitaro4", "DOC.JSW", "0:'DOC' 00 00 00 00 00 '        '", 0, 1085},
    {"hanako2", "PIC.JSH", "0:'DOC' 00 00 00 00 00 '        '", 0, 1534},
    {"winword5j", "FILE", "0:94 A6 2E 00", 0, 1087},
    {"winword12j", "FILE", "0:91 A6 22 00", 0, 1086},
    {"matsu5", "FILE", "0:00 4D 01 02", 0, 1089},
    {"matsu4", "FILE", "0:1A 4D 02 01", 0, 1088},
    {"hanako1", "FILE", "0:09 06 00 44", 0, 1533},
    {"candy4", "FILE", "0:'C4CAD'", 0, 1532},
    {"ceo_word", "FILE", "6:02 0A|512:06", 0, 1081},
    {"ceo_write", "FILE", "0:'.** 1'", 0, 1092},
    {"ceo_ss", "FILE", "0:01 C2|1312:FF FF", 0, 1423},
    {"pcx", "FILE", "0:0A 05 01 08|68:01", 128, 1502},
    {"dcx", "FILE", "0:B1 68 DE 3A", 0, 1539},
    {"paradox3", "FILE", "0:11 11 00 10|33:02|57:03|62:1F 0F|88:01 00 04 00", 100, 1206},
    {"paradox35", "FILE", "0:11 11 00 08|33:02|57:03|62:1F 0F|88:01 00 04 00", 100, 1207},
    {"paradox4", "FILE", "0:11 11 00 10|33:02|57:09|62:1F 0F|120:01 00 0C 00", 130, 1217},
    {"wp42", "FILE", "0:'Hello' C0 01 02 03 04 C0 ' there ' C0 01 02 03 04 C0 ' and ' C0 01 02 03 04 C0 ' end'", 0, 1023},
    {"mac_wp1_codes", "FILE", "0:'Hi' F9 01 02 03 04 05 06 F9 F9 01 02 03 04 05 06 F9 F9 01 02 03 04 05 06 F9 F9 01 02 03 04 05 06 F9 F9 01 02 03 04 05 06 F9 F9 01 02 03 04 05 06 F9 '.'", 0, 1035},
    {"dbase3", "FILE", "0:03 5F 07 1A|8:41 00|32:'NAME'|43:43|63:0D", 80, 1201},
    {"dbase4", "FILE", "0:8B 5F 07 1A|8:41 00|32:'NAME'|43:43|64:0D", 80, 1202},
    {"wp42_mail", "FILE", "0:9D 'From:'", 0, 1023},
    {"dca_fft", "FILE", "0:2B D1 00 2B D1 00", 0, 1034},
    {"sprint", "FILE", "0:0A 0B 52 0A 0B 52 0A 0B 52", 0, 1022},
    {"xywrite", "FILE", "0:AE 'AL' AE 'BB' AE 'UL'", 0, 1033},
    {"wordmarc", "FILE", "0:00 06 41 41 00 06 00 06 41 41 00 06 00 06 41 41 00 06 00 06 41 41 00 06", 0, 1018},
    {"decdx", "FILE", "0:74 00|118:40 00|130:7C 4E 40 7C 4F", 230, 1021},
    {"decdx31", "FILE", "118:7C 4E 40 7C 4F", 230, 1077},
    {"wang", "FILE", "256:02 00|266:02 00 03 00|2048:86|3072:86", 3080, 1025},
    {"rbase1", "FILE", "0:37 FF|14:F1 03|34:'ABCDEFGH'|1024:'ABCDEFGH'", 0, 1212},
    {"rbase1_alt", "FILE", "0:37 FF|14:F1 03|34:'ABCDEFGH'|1066:'ABCDEFGH'", 0, 1212},
    {"macpaint", "FILE", "512:B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00", 0, 1518},
    {"macpaint_res", "FILE", "65:'PNTG'", 80, 1518},
    {"fax", "FILE", "0:00 28 9B 00 28 9B 00 00", 0, 1505},
    {"fulcrum_csi", "FILE", "0:9B 31 31 68", 0, 1098},
    {"fulcrum_esc", "FILE", "0:1B 5B 31 31 68", 0, 1098},
    {"cgm", "FILE", "0:00 22 01 41 10 22 00 01", 0, 1528},
    {"signature", "FILE", "0:'hello'|5:30 02 FE FC FE 01 00", 0, 1063},
    {"wordstar4", "FILE", "0:'xab' B0 ' cd' B0 ' ef' B0 ' gh' 0D 0A 'ab' B0 ' cd' B0 ' ef' B0 ' gh' 0D 0A 'ab' B0 ' cd' B0 ' ef' B0 ' gh' 0D 0A 'ab' B0 ' cd' B0 ' ef' B0 ' gh' 0D 0A 'ab' B0 ' cd' B0 ' ef' B0 ' gh' 0D 0A", 0, 1003},
    {"volkswriter", "FILE", "0:'AAAAAAAAAA' 1A 1A 'LAYOUT 000' 0D 0A|24:1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A|128:41 41 01", 256, 1020},
    {"total_word", "FILE", "0:'AAAAAAAAAA' 1A 1A 'LAYOUT 000' 0D 0A|24:1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A 1A|128:41 41 05", 256, 1024},
    {"navy_dif", "FILE", "0:1B 5B 30 30 31 24 4B", 0, 1019},
    {"rbase5", "DB.RBF", "0:11 00 00 00|16:20 00 00 00|35:11 00 00 00", 40, 1210},
    {"rbase3", "DB.RBF", "24:FF FF FF 7F", 512, 1213},
};
// clang-format on

const KvIdClass k_classes[] = {
    {"{00020900-0000-0000-C000-000000000046}", 1082},
    {"{00020810-0000-0000-C000-000000000046}", 1424},
    {"{00020811-0000-0000-C000-000000000046}", 1536},
    {"{00021302-0000-0000-C000-000000000046}", 1093},
    {"{00021303-0000-0000-C000-000000000046}", 1220},
    {"{00000000-0000-0000-0000-000000000000}", 1538},
    {"{00044851-0000-0000-C000-000000000046}", 1538},
    {"{EA7BAE70-FB3B-11CD-A903-00AA00510EA3}", 1543},
    {"{28CDDBC2-0AE2-11CE-A29A-00AA004A1A72}", 1105},
    {"{28CDDBC3-0AE2-11CE-A29A-00AA004A1A72}", 1221},
    {"{73FDDC80-AEA9-101A-98A7-00AA00374959}", 1094},
    {"{59850400-6664-101B-B21C-00AA004BA90B}", 1805},
};

} // namespace

// Parses the pieces: each "offset:" is followed by hex bytes and quoted characters.
std::vector<BYTE> kvsample(const std::string& pieces, size_t size) {
    std::vector<BYTE> out(size, 0);
    size_t i = 0;
    while (i < pieces.size()) {
        size_t end = pieces.find('|', i);
        if (end == std::string::npos) end = pieces.size();
        std::string piece = pieces.substr(i, end - i);
        size_t colon = piece.find(':');
        size_t at = strtoul(piece.substr(0, colon).c_str(), nullptr, 10);
        size_t k = colon + 1;
        while (k < piece.size()) {
            if (piece[k] == ' ') {
                ++k;
            } else if (piece[k] == '\'') {
                size_t close = piece.find('\'', k + 1);
                for (size_t c = k + 1; c < close; ++c) {
                    if (out.size() <= at) out.resize(at + 1);
                    out[at++] = (BYTE)piece[c];
                }
                k = close + 1;
            } else {
                if (out.size() <= at) out.resize(at + 1);
                out[at++] = (BYTE)strtoul(piece.substr(k, 2).c_str(), nullptr, 16);
                k += 2;
            }
        }
        i = end + 1;
    }
    return out;
}

// A sample's bytes at its least size.
std::vector<BYTE> kvid_sample_bytes(const KvIdSample& s) {
    return kvsample(s.pieces, s.size);
}

// The table of samples.
std::span<const KvIdSample> kvid_samples() {
    return k_samples;
}

// The table of class ids.
std::span<const KvIdClass> kvid_classes() {
    return k_classes;
}
