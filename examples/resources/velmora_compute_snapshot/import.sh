# A snapshot is imported by "<project_id>/<id>".
terraform import velmora_compute_snapshot.example p-web/snap-0b1c2d3e
