#!/usr/bin/perl
# Stands in for ExifTool in stay-open mode, for fault cases the real program
# cannot be made to show on demand. It reads argument lines from standard
# input and answers each "-executeN" line with one "-Arg:<i>=<line>" line per
# argument it received, then "{readyN}". Directive arguments change the
# answer:
#   -fake-sleep=MS      answer after MS milliseconds
#   -fake-split         write the ready line in two pieces, 100 ms apart
#   -fake-value-marker  add a tag value that holds the ready text
#   -fake-crlf          end the ready line with "\r\n"
#   -fake-die           exit without answering
#   -fake-die-once=PATH exit without answering unless PATH exists, which it
#                       creates: the first process dies, the next one answers
#   -fake-partial-die   print the argument lines, then exit without the ready line
#   -fake-hang          never answer
#   -fake-critical=MS   spend MS milliseconds as ExifTool spends its copy-back
#                       of a rewritten file: SIGINT is held back until the end
#                       of it, and then ends the process before it answers
# SIGINT otherwise ends the process at once, as it ends ExifTool. SIGTERM
# ends it too, unless it was ignored when the process started: like ExifTool,
# it then survives it (noted as "term ignored PID").
# Environment: FAKE_EXIFTOOL_LOG (events appended to this file),
# FAKE_EXIFTOOL_STUBBORN=1 (ignore the end command, SIGTERM and SIGINT). The log
# notes "early input N" when the next command arrived before N was answered,
# and at start the Perl hash settings it was given ("hash seed S perturb P").
use strict;
use warnings;
use Time::HiRes qw(usleep time);

$| = 1;
my $log = $ENV{FAKE_EXIFTOOL_LOG};
my $stubborn = ($ENV{FAKE_EXIFTOOL_STUBBORN} // '') eq '1';

sub note {
    return unless $log;
    open(my $fh, '>>', $log) or return;
    print $fh "@_\n";
    close($fh);
}

note("start $$");
note("hash seed " . ($ENV{PERL_HASH_SEED} // 'unset') . " perturb " . ($ENV{PERL_PERTURB_KEYS} // 'unset'));
if ($stubborn || ($SIG{TERM} // '') eq 'IGNORE') {
    $SIG{TERM} = sub { note("term ignored $$"); };
} else {
    $SIG{TERM} = sub { note("term"); exit 143; };
}
my $critical = 0;
my $interrupted = 0;
$SIG{INT} = sub {
    if ($stubborn) { note("int ignored $$"); return; }
    if ($critical) { note("int deferred"); $interrupted = 1; return; }
    note("int");
    exit 130;
};

# Reads by hand rather than through Perl's buffered <STDIN>, so that the
# script knows whether the next command was already sent while it was still
# working on this one.
my $inbuf = '';
sub next_line {
    for (;;) {
        my $nl = index($inbuf, "\n");
        if ($nl >= 0) {
            my $line = substr($inbuf, 0, $nl);
            $inbuf = substr($inbuf, $nl + 1);
            return $line;
        }
        my $got = sysread(STDIN, my $chunk, 65536);
        next if !defined $got && $!{EINTR};    # an ignored SIGTERM
        return undef unless $got;
        $inbuf .= $chunk;
    }
}
sub input_pending {
    return 1 if length $inbuf;
    my $rin = '';
    vec($rin, fileno(STDIN), 1) = 1;
    return select(my $rout = $rin, undef, undef, 0) > 0;
}

my @args;
my $hang = 0;
while (defined(my $line = next_line())) {
    if ($line eq '0' && @args && $args[-1] eq '-stay_open') {
        pop @args;
        note("end requested");
        next if $stubborn;
        note("exit");
        exit 0;
    }
    if ($line =~ /^-execute(\d+)$/) {
        my $id = $1;
        note("command $id");
        my @cmd = grep { $_ ne '' } @args;
        @args = ();
        next if $hang;
        my %has = map { $_ => 1 } @cmd;
        my ($sleep) = map { /^-fake-sleep=(\d+)$/ ? $1 : () } @cmd;
        if ($has{'-fake-die'}) { note("die $id"); exit 3; }
        my ($once) = map { /^-fake-die-once=(.+)$/ ? $1 : () } @cmd;
        if (defined $once && !-e $once) {
            open(my $mark, '>', $once) or die "cannot create $once";
            close($mark);
            note("die $id");
            exit 3;
        }
        if ($has{'-fake-partial-die'}) {
            my $i = 0;
            print "-Arg:" . $i++ . "=$_\n" for @cmd;
            note("die $id");
            exit 3;
        }
        if ($has{'-fake-hang'}) { $hang = 1; note("hang $id"); next; }
        usleep($sleep * 1000) if $sleep;
        my ($hold) = map { /^-fake-critical=(\d+)$/ ? $1 : () } @cmd;
        if ($hold) {
            note("critical $id");
            $critical = 1;
            # A signal cuts a sleep short: sleep on until the time is up.
            my $until = time() + $hold / 1000;
            while ((my $left = $until - time()) > 0) { usleep($left * 1e6); }
            $critical = 0;
            note("critical done $id");
            if ($interrupted) { note("int"); exit 130; }
        }
        note("early input $id") if input_pending();
        my $i = 0;
        print "-Arg:" . $i++ . "=$_\n" for @cmd;
        print "-XMP:Title={ready$id}\n" if $has{'-fake-value-marker'};
        my $end = $has{'-fake-crlf'} ? "\r\n" : "\n";
        if ($has{'-fake-split'}) {
            print "{rea";
            usleep(100_000);
            print "dy$id}$end";
        } else {
            print "{ready$id}$end";
        }
        note("done $id");
        next;
    }
    push @args, $line;
}
# Like ExifTool in stay-open mode, the end of the input does not end it.
note("eof");
sleep(1) while 1;
