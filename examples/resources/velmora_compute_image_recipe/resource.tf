resource "velmora_compute_image_recipe" "example" {
  name        = "nginx"
  description = "Ubuntu with nginx"
  base = {
    image_id = "img-ubuntu-24-04-amd64"
  }
  build_instance = {
    instance_type = "m1.small"
  }
  step = [
    { name = "packages", run_command = "apt-get install -y nginx", sudo = true, timeout_seconds = 600 },
  ]
}
