resource "velmora_asg_launch_template" "worker" {
  name = "worker"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}

resource "velmora_asg_launch_template_version" "example" {
  launch_template_id = velmora_asg_launch_template.worker.id
  image_id           = "img-ubuntu-24-04-amd64"
  instance_type      = "m1.medium"
}
