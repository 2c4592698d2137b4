#pragma once

class table_data_model;

// The risky situations the fix asks about before it writes anything,
// counted over every row of the table.
struct fix_precheck
{
    // Rows whose file name ends in ".cr3" (any case), whatever their times:
    // that format keeps no zone.
    int cr3 = 0;
    // Rows with both times valid whose file has an IPTC date or time but no
    // IPTC zone.
    int unzoned = 0;
    // Rows whose new time lies before 1 January 1972.
    int early = 0;
    // Rows with both times valid: the ones the fix writes.
    int writable = 0;

    static fix_precheck count(const table_data_model& model);
};
