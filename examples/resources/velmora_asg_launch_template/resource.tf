resource "velmora_asg_launch_template" "example" {
  name        = "web"
  description = "Web servers"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}
