resource "velmora_instance" "batch" {
  name          = "batch-1"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  # There is no hot-plug: a volume is attached to a stopped instance.
  desired_state = "stopped"
}

resource "velmora_volume" "scratch" {
  name          = "batch-scratch"
  size_bytes    = 21474836480
  storage_class = "standard"
}

resource "velmora_compute_volume_attachment" "example" {
  volume_id   = velmora_volume.scratch.id
  instance_id = velmora_instance.batch.id
}
