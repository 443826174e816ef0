resource "velmora_instance" "example" {
  name          = "web-1"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  tags = {
    role = "web"
  }
}
