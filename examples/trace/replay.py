"""Re-creates the array a run leaves from its input and its trace.

    quorvex trace -a 'Heap Sort' --input-file values.txt | python3 replay.py values.txt

prints the array as the run left it, the values separated by spaces. Every
record but the summary gives the values its indices hold after it, so setting
them in order, from the input on, follows the array through the whole run.
"""
import csv
import sys

with open(sys.argv[1]) as f:
    array = [int(v) for v in f.read().replace(",", " ").split()]

for record in csv.DictReader(sys.stdin):
    if record["kind"] == "end":
        break
    array[int(record["index"])] = int(record["value"])
    if record["index2"]:
        array[int(record["index2"])] = int(record["value2"])

print(" ".join(str(v) for v in array))
