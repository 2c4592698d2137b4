#!/usr/bin/perl
# Stands in for ExifTool in stay-open mode where a test needs to see the exact
# bytes of a command or choose the answer. For each command (the lines before
# an "-executeN" line) it appends one line to $FAKE_TAGS_LOG: the command's
# bytes in hex, without the line break that belongs to the execute line.
# Its standard output is the content of "<file>.reply" when that exists,
# where <file> is the first argument that starts with "/"; then "{readyN}".
# A reply of exactly "<exit>" makes it end without answering, as an ExifTool
# that dies in the middle of a command.
use strict;
use warnings;

$| = 1;
binmode(STDIN);
binmode(STDOUT);
my $log = $ENV{FAKE_TAGS_LOG};
my $command = '';
my $path;
my $previous = '';
while (defined(my $line = <STDIN>)) {
    if ($line eq "0\n" && $previous eq "-stay_open\n") {
        exit 0;
    }
    $previous = $line;
    if ($line =~ /^-execute(\d+)\n$/) {
        my $id = $1;
        (my $data = $command) =~ s/\n\z//;
        if ($log && open(my $fh, '>>', $log)) {
            binmode($fh);
            print $fh unpack('H*', $data), "\n";
            close($fh);
        }
        if (defined $path && open(my $reply, '<', "$path.reply")) {
            binmode($reply);
            local $/;
            my $text = <$reply> // '';
            close($reply);
            exit 1 if $text eq '<exit>';
            print $text;
        }
        print "{ready$id}\n";
        $command = '';
        undef $path;
        next;
    }
    $command .= $line;
    if (!defined $path && $line =~ m{^(/.*)\n$}) {
        $path = $1;
    }
}
